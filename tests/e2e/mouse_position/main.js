// "Mouse.position" in its three modes and "Mouse.movement" for known pointer positions. Until
// the render settings exist the picture fills the 640 by 480 window at a 640 by 480 resolution;
// with "-letterbox true" a 1280 by 720 resolution leaves a 640 by 360 picture with bars of 60
// pixels above and below it. A right click ends the run.
if (CVar.exists('letterbox')) RenderSettings.setResolution(1280, 720);
function pair(point) { return point.x + ',' + point.y; }
Log.info('position(7) ' + pair(Mouse.position(7)) + ', movement ' + pair(Mouse.movement()));

var frames = 0;
Game.Initialise = function () { Log.info('ready'); };
Game.Update = function (dt) {
  frames++;
  var moved = Mouse.movement();
  if (moved.x != 0 || moved.y != 0) {
    Log.info('at ' + pair(Mouse.position(MousePosition.Absolute)) +
             ' screen ' + pair(Mouse.position(MousePosition.Screen)) +
             ' relative ' + pair(Mouse.position(MousePosition.Relative)) +
             ' movement ' + pair(moved));
  }
  if (Mouse.isPressed(MouseButton.Right)) {
    Game.quit();
  } else if (frames > 50000000 || Game.time() > 45) {
    Log.info('timed out');
    Game.quit();
  }
};
