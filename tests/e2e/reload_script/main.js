// Version 1 of the script; the driver replaces it while the engine runs.
require('util');
Log.info('main v1 ran, util runs ' + utilRuns);
var deadline = Date.now() + 25000;

Game.Update = function () {
  if (Date.now() > deadline) {
    Log.error('gave up waiting for the driver');
    Game.quit();
  }
};
Game.OnReload = function (path) {
  Log.info('v1 OnReload ' + path);
};
// Runs after main.js is under watch, so the driver's edit cannot come before the watch's first look.
Game.Initialise = function () {
  Log.info('ready');
};
