// Version 1; the driver saves a util.js that does not compile, then one that throws half way,
// then a good one. What the earlier versions defined is what the game goes on with.
require('util');
Game.Update = function () {};
Game.OnReload = function (path) {
  Log.info('OnReload ' + path + ': ' + greeting() + ', ' + (typeof later));
  if (greeting() == 'hello v3') Game.quit();
};
Game.Initialise = function () {
  Log.info('ready: ' + greeting());
};
