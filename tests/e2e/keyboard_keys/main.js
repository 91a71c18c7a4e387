// Real key presses reach "Keyboard": pressed in one frame only, down while held, released, and
// the names of the last pressed and released keys. Alt and F10 are system keys and never
// arrive. Escape ends the run.
Log.info('before any key: lastPressed ' + Keyboard.lastPressed() + ', lastReleased ' +
         Keyboard.lastReleased());
Log.info('Key.Space ' + Key.Space + ', Key.A ' + Key.A + ', Key.Shift ' + Key.Shift +
         ', Key["Page Down"] ' + Key['Page Down'] + ', Key.unknown ' + Key.unknown +
         ', Key.None ' + Key.None);
Log.info('out of range: isDown(1000) ' + Keyboard.isDown(1000) + ', isPressed(-1) ' +
         Keyboard.isPressed(-1) + ', isReleased(255) ' + Keyboard.isReleased(255) +
         ', isDown(1e12) ' + Keyboard.isDown(1e12));
Log.info('isDown("a") ' + Keyboard.isDown('a'));

var frames = 0;
var pressedIn = {};
var spaceFrames = 0;
Game.Initialise = function () { Log.info('ready'); };
Game.Update = function (dt) {
  frames++;
  for (var code = 0; code < 255; code++) {
    if (Keyboard.isPressed(code)) {
      Log.info('pressed ' + code + ' ' + Keyboard.lastPressed() +
               (pressedIn[code] == frames - 1 ? ' again in the next frame' : ''));
      pressedIn[code] = frames;
    }
    if (Keyboard.isReleased(code)) {
      Log.info('released ' + code + ' ' + Keyboard.lastReleased() +
               (Keyboard.isDown(code) ? ' but still down' : ''));
    }
  }
  if (Keyboard.isDown(Key.Space) && ++spaceFrames == 2) Log.info('Space held');
  if (Keyboard.isReleased(Key.Space)) {
    Log.info('Space was down for ' + (spaceFrames > 1 ? 'several frames' : spaceFrames + ' frame'));
  }
  if (Keyboard.isPressed(Key.Escape)) {
    Game.quit();
  } else if (frames > 50000000) {
    Log.info('timed out');
    Game.quit();
  }
};
