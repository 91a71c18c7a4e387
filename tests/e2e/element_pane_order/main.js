// A half-transparent pane in front of a red floor, under a perspective camera looking down at
// both: the floor is farther, so it must be drawn first and show through the pane, wherever the
// camera stands. The same scene is shown with the camera at y 10 and moved down to y 0.
require('phases');
var camera;
var target;
var floor;
var pane;

function place(lift) {
  camera.setTranslation(0, 10 + lift, 0);
  floor.setTranslation(0, lift, -15);
  pane.setTranslation(-1.5, 7 + lift, -8);
}

var stepper = new PhaseStepper({1: function () { place(0); }, 2: function () { place(-10); }});
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  camera = new Camera(CameraType.Perspective);
  camera.setRotation(0.6, 0, 0);
  target = new RenderTarget('scene');
  target.setTechnique('Diffuse');
  target.setClearDepth(true);

  // 40 by 40 around its translation, facing up.
  floor = new Quad();
  floor.setTechnique('Diffuse');
  floor.setBlend(1, 0, 0);
  floor.setOffset(0.5, 0.5);
  floor.setScale(40, 40);
  floor.setRotation(Math.PI / 2, 0, 0);
  floor.spawn('scene');
  // 3 by 3, facing the camera's way, some 9 units from it and far nearer than the floor.
  pane = new Quad();
  pane.setTechnique('Diffuse');
  pane.setScale(3, 3);
  pane.setAlpha(0.5);
  pane.spawn('scene');
  stepper.enter(1);
};
