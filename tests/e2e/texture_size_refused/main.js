// A texture file rewritten live into a small PNG that declares 16,385 x 16,385 pixels: refused
// from its header, the picture loaded before kept and the game going on.
ContentManager.load('texture', 'textures/bomb.png');
Log.info('running');

Game.OnReload = function (path) {
  Log.info('reloaded ' + path);
  Game.quit();
};
