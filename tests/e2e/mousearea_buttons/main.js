// Real pointer input over one widget's mouse area: enter and leave once each, down in every
// frame a button is held over it, pressed and released with the button's number, no release
// once the pointer left with the button held, a double click counted as a press, and nothing
// while the area is deactivated. The wheel turned down ends the run.
var widget = new Widget();
// 100 by 100 just off the centre of the 640 by 480 picture: window pixels 340..440 by 260..360.
widget.setTranslation(20, 20);
widget.setScale(100, 100);

// The constructor and the setters refuse wrong arguments.
var loose = new MouseArea(5);
var onQuad = new MouseArea(new Quad());
var area = new MouseArea(widget);
area.setScale('x', 2);
area.setOffset(1);
area.setOnEnter(5);
area.setActivated('yes');
function pair(point) { return point.x + ',' + point.y; }
Log.info('area ' + String(area) + ' scale ' + pair(area.scale()) + ' offset ' + pair(area.offset()) +
         ' activated ' + area.activated());

var frame = 0;
var inside = false;
var downFrame = [-1, -1, -1];
var downs = [0, 0, 0];
var switched = {};

area.setOnEnter(function () { inside = true; Log.info('enter'); });
area.setOnLeave(function () { inside = false; Log.info('leave'); });
area.setOnDown(function (button) { downFrame[button] = frame; downs[button]++; });
area.setOnPressed(function (button) { downs[button] = 0; Log.info('pressed ' + button); });
area.setOnReleased(function (button) {
  Log.info('released ' + button + ' after ' + downs[button] + ' frames down');
  downs[button] = 0;
});

// Each file the driver writes switches the area once.
function switchOn(name, activated) {
  if (switched[name] || !IO.exists(name)) return;
  switched[name] = true;
  area.setActivated(activated);
  Log.info((activated ? 'activated ' : 'deactivated ') + area.activated());
}

Game.Initialise = function () { Log.info('ready'); };
Game.Update = function (dt) {
  // The areas were tested before this, in the same frame.
  for (var b = 0; b < 3; b++) {
    if (Mouse.isDown(b) && inside && area.activated() && downFrame[b] != frame) {
      Log.info('missing down ' + b + ' in frame ' + frame);
    }
    if (downFrame[b] == frame && !Mouse.isDown(b) && !Mouse.isDoubleClicked(b)) {
      Log.info('unexpected down ' + b + ' in frame ' + frame);
    }
    if (Mouse.isDoubleClicked(b)) Log.info('double clicked ' + b);
    if (Mouse.isReleased(b)) Log.info('up ' + b);
  }
  var moved = Mouse.movement();
  if (moved.x != 0 || moved.y != 0) Log.info('at ' + pair(Mouse.position(MousePosition.Absolute)));
  switchOn('off', false);
  switchOn('on', true);
  frame++;
  if (Mouse.wheelDown()) {
    Game.quit();
  } else if (Game.time() > 60) {
    Log.info('timed out');
    Game.quit();
  }
};
