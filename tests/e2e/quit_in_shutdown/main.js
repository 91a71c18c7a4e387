// Quitting from Shutdown, twice in one frame: the quit is logged each time and nothing recurses.
var frames = 0;
Game.Update = function () {
  frames++;
  if (frames == 2) { Game.quit(); Game.quit(); }
};
Game.Shutdown = function () { Log.info('Shutdown'); Game.quit(); };
