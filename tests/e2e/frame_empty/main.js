// A game that queues nothing: every frame is still cleared to black and presented.
var frames = 0;
var captured = false;
Game.Update = function (dt) {
  frames++;
  if (frames == 5) Log.info('capture');
  if (frames > 5 && IO.exists('done')) Game.quit();
  if (Game.time() > 40) {
    Log.info('timed out');
    Game.quit();
  }
};
