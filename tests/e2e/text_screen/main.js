// Text on the window: glyphs of a known font and size cover the box their layout gives and
// nothing else, in the colours their markup and blend give; Right and Center move the lines;
// the shadow sits at its offset in its colour until it is cleared; an icon is drawn over the
// text at its place, and not at all once its texture is unloaded. Every glyph is the full
// block U+2588, which covers its whole quad.
require('phases');
var camera;
var target;
var text;
var lone_icon;
var BLOCK = '\u2588';

// The box of the text's glyphs in screen pixels of the 640 x 480 window, for the driver: the
// bounds are in the interface's pixels from the middle, y down.
function showBox(label, element) {
  var b = element.bounds();
  var y = b.center.y;
  Log.info('box ' + label + ' ' + [320 + b.center.x - b.extents.x, 240 + y - b.extents.y,
                                   320 + b.center.x + b.extents.x, 240 + y + b.extents.y].join(' '));
}

function showMetrics(label, element) {
  var m = element.metrics();
  Log.info('metrics ' + label + ' ' + m.w + ' ' + m.h);
}

var phases = {
  1: function () {
    text.setText(BLOCK);
    showBox('white', text);
  },
  2: function () {
    text.setText('[colour=ff0000]' + BLOCK + '[/colour]' + BLOCK);
    text.setBlend(1, 1, 0.5);
    showBox('coloured', text);
  },
  3: function () {
    text.setBlend(1, 1, 1);
    text.setTranslation(0, -40);
    text.setAlignment(TextAlignment.Right);
    text.setText(BLOCK + BLOCK + '\n' + BLOCK);
    showBox('right', text);
  },
  4: function () {
    text.setAlignment(TextAlignment.Center);
    showBox('center', text);
  },
  5: function () {
    text.setAlignment(TextAlignment.Left);
    text.setTranslation(-60, -40);
    text.setText(BLOCK);
    text.setShadowOffset(6, 5);
    text.setShadowColour(0, 0, 1);
    showBox('shadowed', text);
  },
  6: function () {
    text.clearShadow();
    showBox('unshadowed', text);
  },
  7: function () {
    text.setText('[icon=green.png]' + BLOCK);
    showBox('iconed', text);
    lone_icon.setText('[icon=green.png]');
    showMetrics('icon', lone_icon);
  },
  8: function () { ContentManager.unload('texture', 'green.png'); },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('texture', 'green.png');
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  text = new Text();
  text.setFontSize(32);
  text.setTranslation(-60, -40);
  text.spawn('screen');
  // Laid out only to measure where an icon stands; never spawned.
  lone_icon = new Text();
  lone_icon.setFontSize(32);
  stepper.enter(1);
};
