// Shaders the compiler must refuse with a message, each load logged and the game going on:
// a file that includes itself, two files that include each other, and two constant buffers
// on one register. A file that includes one header along two paths compiles.
var frames = 0;

Game.Initialise = function () {
  ContentManager.load('shader', 'shaders/self.fx');
  ContentManager.load('shader', 'shaders/loop.fx');
  ContentManager.load('shader', 'shaders/registers.fx');
  ContentManager.load('shader', 'shaders/diamond.fx');
};
Game.Update = function (dt) {
  frames++;
  if (frames == 3) {
    Log.info('still running');
    Game.quit();
  }
};
Game.FixedUpdate = function (index, step) {};
Game.Draw = function (dt) {};
Game.Shutdown = function () {};
Game.OnReload = function (path) {};
