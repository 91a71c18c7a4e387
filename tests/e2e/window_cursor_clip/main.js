// "Window.setCursorClip": the cursor stays in the client area while the window has the focus,
// and is free while it has not. Escape ends the run.
var frames = 0;
Game.Initialise = function () {
  Window.setCursorClip(true);
  Log.info('ready');
};
Game.Update = function (dt) {
  frames++;
  if (Keyboard.isPressed(Key.Escape)) {
    Game.quit();
  } else if (frames > 50000000 || Game.time() > 45) {
    Log.info('timed out');
    Game.quit();
  }
};
