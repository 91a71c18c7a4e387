// Two SIGTERMs back to back, as GNU timeout sends them to the game and then to its process
// group: one quit, and Shutdown makes its save.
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
  IO.write('save.txt', 'saved');
  Log.info('Shutdown saved');
};
