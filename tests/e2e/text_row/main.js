// A row of overlapping texts drawn one after another: each blended over those before it in
// its own colour and alpha, a shadow between the text before it and its own text, and an icon
// drawn over its text before the next text. Every glyph is the full block U+2588.
require('phases');
var camera;
var target;
var texts = [];
var lone_icon;
var BLOCK = '\u2588';
// The first text's place; each next one 24 pixels right and 8 down.
var X = -100;
var Y = -40;

// The boxes of the glyphs in screen pixels of the 640 x 480 window, as text_screen gives them:
// the bounds are in the interface's pixels from the middle, y down.
function showBox(label, element) {
  var b = element.bounds();
  var y = b.center.y;
  Log.info('box ' + label + ' ' + [320 + b.center.x - b.extents.x, 240 + y - b.extents.y,
                                   320 + b.center.x + b.extents.x, 240 + y + b.extents.y].join(' '));
}

// [r, g, b, alpha] for each text, in drawing order.
var colours = [[1, 0, 0, 1], [0, 1, 0, 0.5], [1, 1, 1, 0.5], [0, 0, 1, 0.5]];

var phases = {
  1: function () {
    for (var i = 0; i < texts.length; i++) showBox('text' + i, texts[i]);
  },
  2: function () {
    // The second text's blue shadow lies over the first text, under the second.
    texts[1].setShadowOffset(-8, 6);
    texts[1].setShadowColour(0, 0, 1, 1);
    // The third text's icon stands over its own block, before the fourth text.
    texts[2].setText('[icon=green.png]' + BLOCK);
    lone_icon.setText('[icon=green.png]');
    var m = lone_icon.metrics();
    Log.info('metrics icon ' + m.w + ' ' + m.h);
    for (var i = 0; i < texts.length; i++) showBox('text' + i, texts[i]);
  },
  3: function () {
    // Re-set with the same words: the picture stays.
    for (var i = 0; i < texts.length; i++) texts[i].setText(texts[i].text());
    for (var i = 0; i < texts.length; i++) showBox('text' + i, texts[i]);
  },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('texture', 'green.png');
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  for (var i = 0; i < colours.length; i++) {
    var text = new Text();
    text.setFontSize(48);
    text.setText(BLOCK);
    text.setTranslation(X + 24 * i, Y + 8 * i);
    text.setBlend(colours[i][0], colours[i][1], colours[i][2]);
    text.setAlpha(colours[i][3]);
    text.spawn('screen');
    texts.push(text);
  }
  // Laid out only to measure the icon; never spawned.
  lone_icon = new Text();
  lone_icon.setFontSize(48);
  stepper.enter(1);
};
