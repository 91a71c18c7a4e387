// A stroke saved as three TIFF files under the game directory, loaded back into a fresh set of
// paint targets and saved again; saves and loads that cannot work are logged and the game goes on.
Game.Initialise = function () {
  ContentManager.load('texture', 'brush.tga');
  ContentManager.load('texture', 'grass.tga');
  var t = new Terrain();
  // Columns 384 to 639 and rows 896 to 1151 of each 2048 x 2048 map.
  t.brushTexture('brush.tga', 'grass.tga', 64, 128, 16);
  IO.createDirectory('maps');
  t.saveTexture('maps/island');
  t.saveTexture('missing/island');
  t.loadTexture('maps/nowhere');
  t.brushTexture(1);
  t.create(256, 256);
  t.loadTexture('maps/island');
  t.saveTexture('maps/again');
  Log.info('still running');
  Game.quit();
};

Game.Update = function () {};
