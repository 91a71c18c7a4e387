// Memory of a terrain: makes one (its constructor's 256 x 256 grid), then has it create a grid
// of bench_size x bench_size vertices in Initialise, as a game sizing its terrain does, and
// quits before the first frame; no terrain at all for 0. run.py --memory runs it and reads the
// process's peak resident size.
var size = Number(CVar.get('bench_size'));
var terrain = null;

Game.Initialise = function () {
  if (size > 0) {
    terrain = new Terrain();
    terrain.create(size, size);
  }
  Log.info('bench memory terrain ' + size + ' x ' + size + ' width ' + (terrain ? terrain.width() : 0));
  Game.quit();
};
