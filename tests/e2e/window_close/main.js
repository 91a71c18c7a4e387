// A close request from the window manager quits the game inside the message pump: Shutdown()
// runs, the rest of that frame still runs, and the engine shuts down cleanly.
var frames = 0;
var quitting = false;
Game.Initialise = function () { Log.info('ready'); };
Game.Update = function (dt) {
  frames++;
  if (quitting) Log.info('Update after quit');
  if (frames > 20000000 || Game.time() > 30) {
    Log.info('timed out');
    Game.quit();
  }
};
Game.Draw = function (dt) { if (quitting) Log.info('Draw after quit'); };
Game.Shutdown = function () {
  quitting = true;
  Log.info('Shutdown called');
};
