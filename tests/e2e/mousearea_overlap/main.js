// Overlapping widgets: only the topmost area under the pointer gets its callbacks, and one
// that becomes covered gets one leave. Among many areas of equal z the same one takes the
// pointer in every frame. The wheel turned down ends the run.
function pair(point) { return point.x + ',' + point.y; }

var frame = 0;
var widgets = [];
var areas = [];

// An area on its own widget at (x, y) of the given size and z, reporting under its name.
function place(name, x, y, size, z) {
  var widget = new Widget();
  widget.setTranslation(x, y);
  widget.setScale(size, size);
  widget.setZ(z);
  var area = new MouseArea(widget);
  area.setOnEnter(function () { Log.info(name + ' enter'); });
  area.setOnLeave(function () { Log.info(name + ' leave'); });
  area.setOnDown(function (button) { report(name, 'down', button); });
  area.setOnPressed(function (button) { Log.info(name + ' pressed ' + button); });
  area.setOnReleased(function (button) { Log.info(name + ' released ' + button); });
  widgets.push(widget);
  areas.push(area);
}

// Downs are counted per area rather than logged every frame; the fifth is logged, for the
// driver to hold the button that long however slow the frames.
var downsBy = {};
function report(name, what, button) {
  downsBy[name] = (downsBy[name] || 0) + 1;
  if (downsBy[name] == 5) Log.info(name + ' down for 5 frames');
}

// Low at window pixels 340..440 by 260..360, high at 390..490 by 310..410.
place('low', 20, 20, 100, 1);
place('high', 70, 70, 100, 2);
// Forty areas of equal z on one square (window pixels 120..220 by 90..190), with areas of other
// z elsewhere mixed in so that the order is sorted afresh every frame.
for (var i = 0; i < 40; i++) {
  place('equal' + i, -200, -150, 100, 0.5);
  place('elsewhere' + i, 250, 200, 10, (i * 7) % 5 - 2);
}

Game.Initialise = function () { Log.info('ready'); };
Game.Update = function (dt) {
  if (Mouse.isReleased(0)) {
    var names = Object.keys(downsBy);
    Log.info('up 0, downs by ' + names.map(function (n) { return n + ' ' + downsBy[n]; }).join(', '));
    downsBy = {};
  }
  var moved = Mouse.movement();
  if (moved.x != 0 || moved.y != 0) Log.info('at ' + pair(Mouse.position(MousePosition.Absolute)));
  frame++;
  if (Mouse.wheelDown()) {
    Game.quit();
  } else if (Game.time() > 60) {
    Log.info('timed out');
    Game.quit();
  }
};
