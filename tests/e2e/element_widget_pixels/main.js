// A widget scaled to 100 by 100 covers the square the screen projection puts it on, coloured by
// its blend colour and (twice) its alpha, shows its texture upright, and stops using that
// texture once it is unloaded.
require('phases');
var camera;
var target;
var widget;

var phases = {
  1: function () {},
  2: function () { widget.setBlend(1, 0.5, 0.25); },
  3: function () { widget.setBlend(1, 1, 1); widget.setAlpha(0.5); },
  4: function () { widget.setBlend(1, 0.5, 0); },
  5: function () {
    widget.setBlend(1, 1, 1);
    widget.setAlpha(1);
    widget.setDiffuseMap('quadrants.png');
  },
  6: function () { ContentManager.unload('texture', 'quadrants.png'); },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('texture', 'quadrants.png');
  camera = new Camera();
  target = new RenderTarget('screen');
  // A plain copy of the target onto the window.
  target.setTechnique('Diffuse');
  widget = new Widget();
  widget.setScale(100, 100);
  widget.spawn('screen');
  stepper.enter(1);
};
