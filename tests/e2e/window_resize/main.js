// Resizing from the script and from outside, renaming, and the argument checks of "Window".
var frames = 0;
function logSize(label) {
  var size = Window.size();
  Log.info(label + ' ' + size.w + ' x ' + size.h);
}
Game.Initialise = function () { Log.info('ready'); };
Game.Update = function (dt) {
  frames++;
  if (frames == 1) {
    Log.info('setSize 800 600');
    Window.setSize(800, 600);
    logSize('after setSize');
    Window.setSize(800, 600);
    logSize('after the same size again');
    Window.setSize('800', 600);
    Window.setSize(0, 0);
    Window.setSize(-5, 100);
    Window.setSize(1e12, 100);
    Window.setSize(16385, 100);
    logSize('after refused sizes');
    Window.setName(42);
    Log.info('name after setName(42) ' + Window.name());
    Window.setName('Renamed window');
    Log.info('name ' + Window.name());
    Window.setCursorClip('yes');
    Log.info('waiting for an outside resize');
  } else if (Window.size().w == 1000) {
    logSize('after the outside resize');
    Game.quit();
  } else if (frames > 20000000 || Game.time() > 30) {
    Log.info('timed out');
    Game.quit();
  }
};
