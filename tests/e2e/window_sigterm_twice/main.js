// A second SIGTERM that lands while Shutdown runs, as GNU timeout's second one (to the process
// group) does when the game took the first at once: the same quit, and Shutdown makes its save.
var frames = 0;
Game.Initialise = function () { Log.info('ready'); };
Game.Update = function () {
  frames++;
  if (Game.time() > 30) {
    Log.info('timed out');
    Game.quit();
  }
};
Game.Shutdown = function () {
  Log.info('Shutdown started');
  // Held until the driver has sent the second signal, for at most two of the script guard's
  // three seconds.
  var until = Date.now() + 2000;
  while (!IO.exists('second_sent') && Date.now() < until) {}
  IO.write('save.txt', 'saved');
  Log.info('Shutdown saved');
};
