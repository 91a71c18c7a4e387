// A text whose size changes every frame keeps the game running: each size is a font with
// glyphs of its own, and when they fill the atlas it makes room from the glyphs no text uses
// (warning once). The label that stays meanwhile looks the same after its glyphs moved; a
// size of 256 and then 255 goes on too.
require('phases');
var camera;
var target;
var label;
var wobble;
var wobbling = 0;
var t = 0;

function showMetrics(name, element) {
  var m = element.metrics();
  Log.info('metrics ' + name + ' ' + m.w + ' ' + m.h);
}

var phases = {
  1: function () { showMetrics('label', label); },
  2: function () { wobbling = 600; },
  3: function () {
    wobble.setText('Mx');
    wobble.setFontSize(256);
    wobble.setFontSize(255);
    Log.info('256 then 255: ' + wobble.fontSize());
    showMetrics('label', label);
  },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () {
  if (wobbling > 0) {
    t += 0.05;
    wobble.setFontSize(16 + 8 * Math.sin(t));
    if (--wobbling == 0) {
      Log.info('wobbled');
      showMetrics('label', label);
    }
  }
  Game.render(camera, target);
});

Game.Initialise = function () {
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  label = new Text();
  label.setFontSize(32);
  label.setTranslation(-300, -200);
  label.setText('Moxtrell [colour=ffd040]0123[/colour] [b]bold[/b]');
  label.spawn('screen');
  wobble = new Text();
  wobble.setTranslation(-300, 60);
  wobble.setText('The quick brown fox jumps');
  wobble.spawn('screen');
  stepper.enter(1);
};
