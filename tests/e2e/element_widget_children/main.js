// A child widget is placed in its parent's space and a grandchild in the child's, so they follow
// the parent as it moves and scales, and take its alpha until they set their own.
require('phases');
var camera;
var target;
var parent;
var child;
var grandchild;

var phases = {
  1: function () {},
  2: function () { parent.setTranslation(100, 50); },
  3: function () { parent.setAlpha(0.5); },
  4: function () { child.setAlpha(1); },
  5: function () { parent.setScale(20, 20); },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  parent = new Widget();
  child = new Widget(parent);
  grandchild = new Widget(child);
  parent.setTranslation(-200, -100);
  parent.setScale(40, 40);
  // In the parent's units: one square to the right of it, and then one below the child.
  child.setTranslation(2, 0);
  grandchild.setTranslation(0, 2);
  // Each blend reaches the descendants, so the deepest is set last.
  parent.setBlend(1, 0, 0);
  child.setBlend(0, 1, 0);
  grandchild.setBlend(0, 0, 1);
  [parent, child, grandchild].forEach(function (widget) { widget.spawn('screen'); });
  stepper.enter(1);
};
