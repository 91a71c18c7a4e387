// Callbacks that change the walk of the areas while it runs: one that drops an area met
// earlier in the walk and collects the garbage, one that creates an area, one that drops its
// own area and widget, one that drops another area's widget. No area is skipped, tested twice
// or touched once deleted. A function handed over as a literal lives as long as its area, and
// a widget of zero width or height never has the pointer. The wheel turned down ends the run.
function pair(point) { return point.x + ',' + point.y; }

var frame = 0;
var collections = 0;
var frames = {};

// A widget at (x, y) with its area, which reports under the name.
function place(name, x, y, width, height, z) {
  var widget = new Widget();
  widget.setTranslation(x, y);
  widget.setScale(width, height);
  widget.setZ(z);
  var area = new MouseArea(widget);
  area.setOnEnter(function () { frames[name + ' enter'] = frame; Log.info(name + ' enter'); });
  area.setOnLeave(function () { frames[name + ' leave'] = frame; Log.info(name + ' leave'); });
  area.setOnPressed(function (button) { Log.info(name + ' pressed ' + button); });
  return {widget: widget, area: area};
}

// Window pixels 20..100 by 20..100. Its only function is the literal given here, collected over
// and over before the pointer arrives.
var keptWidget = new Widget();
keptWidget.setTranslation(-300, -220);
keptWidget.setScale(80, 80);
var kept = new MouseArea(keptWidget);
kept.setOnEnter(function () { Log.info('K enter after ' + collections + ' collections'); });

// No inverse: zero width at window x 70, zero height at window y 390.
var thin = place('Z1', -250, 150, 0, 100, 0);
var flat = place('Z2', -150, 150, 100, 0, 0);

// Walked in the order X (z 5, away from the pointer), B (z 2), C (z 1), right after each other
// (every other area is lower). The pointer goes from
// C (220..280 by 20..80) to B (320..380 by 20..80): B's enter drops X and collects it, which
// deletes X in the middle of the walk, and creates N over B, higher still.
var x = place('X', -300, 100, 40, 40, 5);
var c = place('C', -100, -220, 60, 60, 1);
var b = place('B', 0, -220, 60, 60, 2);
var n = null;
b.area.setOnEnter(function () {
  frames['B enter'] = frame;
  Log.info('B enter');
  if (n !== null) return;
  x = null;
  Game.cleanUp();
  n = place('N', 0, -220, 60, 60, 10);
});

// S (420..480 by 140..200) drops itself and its widget when pressed and collects the garbage
// while its own test is still running.
var s = place('S', 100, -100, 60, 60, 0);
var dropped = false;
s.area.setOnPressed(function (button) {
  s = null;
  dropped = true;
  Game.cleanUp();
  Log.info('S pressed ' + button + ', dropped itself');
});

// P (120..180 by 240..300) above Q (120..220 by 240..340): pressing P drops Q's widget, which
// goes before Q's turn in the same walk.
var p = place('P', -200, 0, 60, 60, -1);
var q = place('Q', -200, 0, 100, 100, -2);
p.area.setOnPressed(function (button) {
  q.widget.destroy();
  q.widget = null;
  Game.cleanUp();
  Log.info('P pressed ' + button + ', dropped Q\'s widget');
});

Game.Initialise = function () { Log.info('ready'); };
Game.Update = function (dt) {
  if (collections < 5) {
    Game.cleanUp();
    if (++collections == 5) Log.info('collected 5 times');
  }
  if (dropped) {
    dropped = false;
    Game.cleanUp();
    Log.info('collected after S');
  }
  if (frames['N enter'] !== undefined && frames['B leave'] !== undefined && !frames.reported) {
    frames.reported = true;
    Log.info('C left in the frame B was entered: ' + (frames['C leave'] === frames['B enter']));
    Log.info('N entered the frame after: ' + (frames['N enter'] === frames['B enter'] + 1));
    Log.info('B left as N covered it: ' + (frames['B leave'] === frames['N enter']));
  }
  if (Mouse.isReleased(0)) Log.info('up 0');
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
