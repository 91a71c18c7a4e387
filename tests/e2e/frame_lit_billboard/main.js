// A lit billboard beside a quad turned to face the camera, under a directional light that
// travels the way the camera looks: both face the camera and the light alike, so both must be
// lit alike however far the camera has turned.
require('phases');
var camera;
var target;
var normals;
var ambient;
var sun;
var quad;
var billboard;

function face(yaw) {
  camera.setRotation(0, yaw, 0);
  var forward = {x: -Math.sin(yaw), z: -Math.cos(yaw)};
  var right = {x: Math.cos(yaw), z: -Math.sin(yaw)};
  sun.setDirection(forward.x, 0, forward.z);
  // 10 ahead, 3 to the left and to the right.
  quad.setTranslation(10 * forward.x - 3 * right.x, 0, 10 * forward.z - 3 * right.z);
  quad.setRotation(0, yaw, 0);
  billboard.setTranslation(10 * forward.x + 3 * right.x, 0, 10 * forward.z + 3 * right.z);
}

var stepper = new PhaseStepper({
  1: function () { face(0); },
  2: function () { face(Math.PI / 4); },
  3: function () { face(Math.PI / 2); },
});
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('texture', 'flat.png');
  ContentManager.load('material', 'matte.json');
  camera = new Camera(CameraType.Perspective);
  target = new RenderTarget('world');
  target.setClearDepth(true);
  target.setLightingEnabled(true);
  normals = new RenderTarget('normals');
  ambient = new RenderTarget('ambient');
  target.addMultiTarget(normals);
  target.addMultiTarget(ambient);

  sun = new Light(LightType.Directional);
  sun.setColour(0.5, 0.5, 0.5);
  quad = new Quad();
  billboard = new Billboard();
  [quad, billboard].forEach(function (e) {
    e.setMaterial('matte.json');
    e.setOffset(0.5, 0.5);
    e.setScale(4, 4);
    e.spawn('world');
  });
  stepper.enter(1);
};
