// The window at start-up: its title and client size, seen from the script and from X11.
// The driver ends the run by moving the pointer over the window.
var frames = 0;
Game.Initialise = function () {
  var size = Window.size();
  Log.info('size ' + size.w + ' x ' + size.h);
  Log.info('name ' + Window.name());
  Log.info('toString ' + Window.toString());
  Log.info('ready');
};
Game.Update = function (dt) {
  frames++;
  var moved = Mouse.movement();
  if (frames > 1 && (moved.x != 0 || moved.y != 0)) {
    Log.info('pointer moved, quitting');
    Game.quit();
  } else if (frames > 20000000 || Game.time() > 30) {
    Log.info('timed out');
    Game.quit();
  }
};
