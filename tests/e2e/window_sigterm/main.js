// SIGTERM takes the quit path of the close button: Shutdown() runs and the engine shuts down
// cleanly with exit status 0.
var frames = 0;
Game.Initialise = function () { Log.info('ready'); };
Game.Update = function (dt) {
  frames++;
  if (frames > 20000000 || Game.time() > 30) {
    Log.info('timed out');
    Game.quit();
  }
};
Game.Shutdown = function () { Log.info('Shutdown called'); };
