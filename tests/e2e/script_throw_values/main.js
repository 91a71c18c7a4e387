// Values thrown without a stack (a string, a number, a plain object) are logged with their
// value under the line that threw them, and the game goes on.
var frames = 0;

Game.Initialise = function () {};
Game.Update = function (dt) {
  frames++;
  if (frames == 2) throw 'paddle broke';
  if (frames == 3) throw 7;
  if (frames == 4) throw { lives: 0 };
  if (frames == 6) {
    Log.info('still going at frame ' + frames);
    Game.quit();
  }
};
Game.FixedUpdate = function (index, step) {};
Game.Draw = function (dt) {};
Game.Shutdown = function () {};
Game.OnReload = function (path) {};
