// A mirror 10 units in front of the camera, its faces of the cube map each in a colour of its
// own: facing the camera it shows what lies behind the camera (the back face), tilted to face
// half up it shows the top face, turned half right the right one. The shadow colour at full and
// no light show the surface's own colour, here the reflection.
require('phases');
var camera;
var target;
var mirror;

var CASES = [
  {label: 'facing the camera', face: 'back', turn: [0, 0, 0]},
  {label: 'tilted to face half up', face: 'top', turn: [Math.PI / 4, 0, 0]},
  {label: 'turned to face half right', face: 'right', turn: [0, Math.PI / 4, 0]},
  {label: 'lifted and facing the camera', face: 'back', turn: [0, 0, 0], at: [3, 4, -10]},
];

function show(c) {
  var at = c.at || [0, 0, -10];
  mirror.setTranslation(at[0], at[1], at[2]);
  mirror.setRotation(c.turn[0], c.turn[1], c.turn[2]);
  camera.setTranslation(at[0], at[1], 0);
  Log.info('case ' + JSON.stringify(c));
}

var stepper = new PhaseStepper(CasePhases(CASES, show));
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ['flat', 'left', 'right', 'top', 'bottom', 'front', 'back'].forEach(function (name) {
    ContentManager.load('texture', name + '.png');
  });
  ContentManager.load('material', 'mirror.json');
  camera = new Camera(CameraType.Perspective);
  target = LitTarget('world');
  Lighting.setShadowColour(1, 1, 1);

  mirror = new Quad();
  mirror.setMaterial('mirror.json');
  mirror.setOffset(0.5, 0.5);
  mirror.setScale(8, 8);
  mirror.spawn('world');
  stepper.enter(1);
};
