// A read-only game without a shaders folder, run by a user who does not own it: the engine
// cannot make the folder, says so once with the reason, and runs on its own shaders.
var frames = 0;
Game.Update = function () {
  if (++frames == 3) {
    Log.info('ran three frames');
    Game.quit();
  }
};
