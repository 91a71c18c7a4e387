// Real clicks reach "Mouse": each button's press and release, a double click, and the wheel.
// The wheel turned down, the driver's last step, ends the run.
Log.info('MouseButton ' + JSON.stringify(MouseButton) + ', MousePosition keys ' +
         Object.keys(MousePosition).join());
Log.info('out of range: isDown(7) ' + Mouse.isDown(7) + ', isPressed(-1) ' + Mouse.isPressed(-1) +
         ', isDoubleClicked(1e12) ' + Mouse.isDoubleClicked(1e12));
Log.info('position() ' + Mouse.position());

var frames = 0;
var firstPress = true;
Game.Initialise = function () { Log.info('ready'); };
Game.Update = function (dt) {
  frames++;
  for (var button = 0; button < 3; button++) {
    if (Mouse.isPressed(button)) {
      var at = Mouse.position(MousePosition.Absolute);
      Log.info('pressed ' + button + ' at ' + at.x + ',' + at.y);
      if (firstPress) {
        // A wrong argument answers for the left button.
        Log.info('isDown("x") with the left button down ' + Mouse.isDown('x'));
        firstPress = false;
      }
    }
    if (Mouse.isDoubleClicked(button)) Log.info('double clicked ' + button);
    if (Mouse.isReleased(button)) {
      Log.info('released ' + button + (Mouse.isDown(button) ? ' but still down' : ''));
    }
  }
  if (Mouse.wheelUp()) Log.info('wheel up');
  if (Mouse.wheelDown()) {
    Log.info('wheel down');
    Game.quit();
  } else if (frames > 50000000 || Game.time() > 45) {
    Log.info('timed out');
    Game.quit();
  }
};
