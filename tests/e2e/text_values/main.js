// The text's values and messages: getters after setters, metrics of texts with and without
// glyphs, sizes and alignments that are refused, one code unit aligned like any text, and an
// icon whose texture is missing.
function show(label, value) {
  Log.info(label + ' ' + JSON.stringify(value));
}

Game.Initialise = function () {
  var t = new Text();
  show('new', [String(t), t.text(), t.font(), t.fontSize(), t.spacing(), t.metrics(), t.bounds()]);
  show('alignments', TextAlignment);

  t.setText('Hi');
  var hi = t.metrics();
  show('Hi has metrics', hi.w > 10 && hi.h > 10);
  t.setText('');
  show('empty text keeps the metrics', [t.text(), t.metrics().w == hi.w, t.metrics().h == hi.h, t.bounds()]);

  t.setSpacing(2, 5);
  show('spacing', t.spacing());
  t.setText('Hi');
  show('spacing x widens the text by one gap', t.metrics().w - hi.w);
  t.setSpacing(0);
  show('setSpacing needs both numbers', t.spacing());
  t.setSpacing(0, 0);

  t.setText('[size=8]a[/size][size=40]b[/size]');
  t.setFontSize(24);
  show('fontSize is the unstyled size', t.fontSize());
  t.setText('Hi');
  var big = t.metrics();
  show('24 is larger than 16', big.w > hi.w && big.h > hi.h);
  t.setFontSize(NaN);
  t.setFontSize(Infinity);
  t.setFontSize(0);
  t.setFontSize(-3);
  t.setFontSize(1000);
  t.setFontSize('big');
  show('refused sizes keep 24', [t.fontSize(), t.metrics().w == big.w]);
  t.setText('[size=-2]x[/size]');
  t.setFontSize(16);

  t.setFont('fonts/arial.ttfb');
  show('font', t.font());
  t.setText('Hi');
  show('bold is wider', t.metrics().w > hi.w);
  t.setFont('fonts/arial.ttf');

  t.setAlignment(TextAlignment.Right);
  t.setText('x');
  var b = t.bounds();
  show('one code unit aligned right ends at 0', Math.round(b.center.x + b.extents.x));
  t.setAlignment(7);
  t.setAlignment(-1);
  t.setAlignment(NaN);
  t.setAlignment();
  var left = new Text();
  left.setText('x');
  show('setAlignment() is Left', JSON.stringify(t.bounds()) == JSON.stringify(left.bounds()));

  var texts = ['\n', '\n\n', '[b][/b]', '[colour=ff0000][/colour]'];
  for (var i = 0; i < texts.length; i++) {
    var e = new Text();
    e.setAlignment(i % 3);
    e.setText(texts[i]);
    show('no glyphs ' + JSON.stringify(texts[i]), [e.metrics(), e.bounds()]);
  }

  var icon = new Text();
  icon.setText('[icon=missing.png]');
  var m = icon.metrics();
  show('an icon without its texture keeps its place', m.w > 20 && m.h > 10);

  t.setShadowColour(0, 0, 0);
  t.setShadowOffset(1, 2);
  t.clearShadow();
  t.setShadowColour('red');
  Log.info('shadow calls done');
  var fake = {};
  fake.metrics = t.metrics;
  fake.metrics();
  Game.quit();
};

Game.Update = function (dt) {};
Game.Draw = function (dt) {};
Game.FixedUpdate = function (index, step) {};
Game.Shutdown = function () {};
Game.OnReload = function (path) {};
