// Terrain saves and loads that cannot be done are refused with the reason, and leave every file
// as it was: paths that climb out of the game directory, a read-only file of an earlier save, a
// missing folder, a folder where a file should be; a path whose ".." stays inside still works.
Game.Initialise = function () {
  ContentManager.load('texture', 'brush.tga');
  ContentManager.load('texture', 'grass.tga');
  var t = new Terrain();
  t.brushTexture('brush.tga', 'grass.tga', 64, 128, 16);
  ['../terrain_outside', 'maps/../../terrain_outside', '../../../..'].forEach(function (path) {
    t.saveTexture(path);
    t.loadTexture(path);
  });
  t.saveTexture('maps/old');
  t.saveTexture('missing/island');
  t.saveTexture('maps/blocked');
  t.loadTexture('maps/folder');
  t.saveTexture('maps/../maps/fresh');
  Log.info('still running');
  Game.quit();
};

Game.Update = function () {};
