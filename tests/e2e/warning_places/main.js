// Warnings caused by a script call name the script's file and line after the engine's words; the
// script's own warnings are written as it wrote them.
require('lib/helper');
var quad = new Quad();
quad.spawn('Scene');
ContentManager.load('Texture', 'a.png');
spawnOn(quad, 'Elsewhere');
Log.warning('fuel is low');
Game.Update = function () {
  quad.spawn('Scene');
  Game.quit();
};
