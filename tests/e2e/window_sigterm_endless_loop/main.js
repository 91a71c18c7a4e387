// A game whose Update never returns, stopped with SIGTERM: the loop is stopped, so the game quits
// the usual way and Shutdown (which saves) runs. Every frame from the third on hangs the same way,
// the one after Shutdown included.
var frames = 0;
Game.Initialise = function () { Log.info('ready'); };
Game.Update = function (dt) {
  if (++frames < 3) return;
  Log.info('looping in frame ' + frames);
  while (true) {}
};
Game.Shutdown = function () {
  IO.write('save.txt', 'frames ' + frames);
  Log.info('Shutdown saved');
};
