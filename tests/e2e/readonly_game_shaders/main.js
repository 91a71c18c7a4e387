// A read-only game that ships no built-in shaders, only an interface shader of its own, run by a
// user who does not own it: it starts and draws with the engine's own shaders, its own
// interface shader still wins (the widget is magenta), and what cannot be written says why.
require('phases');
var camera;
var target;

var stepper = new PhaseStepper({1: function () {}});
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  IO.createDirectory('save');
  IO.write('save.txt', 'progress');
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  var widget = new Widget();
  widget.setScale(100, 100);
  widget.spawn('screen');
  stepper.enter(1);
};
