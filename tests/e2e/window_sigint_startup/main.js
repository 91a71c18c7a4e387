// Ctrl+C while the script's Initialise() is still busy: the signal waits for the first message
// pump, and the game then quits the usual way.
Game.Initialise = function () {
  Log.info('Initialise started');
  var until = Date.now() + 1500;
  while (Date.now() < until) {}
  Log.info('Initialise done');
};
var frames = 0;
Game.Update = function (dt) {
  frames++;
  if (frames == 1) Log.info('first frame');
  if (frames > 20000000 || Game.time() > 30) {
    Log.info('timed out');
    Game.quit();
  }
};
Game.Shutdown = function () { Log.info('Shutdown called in frame ' + frames); };
