// World quads under an orthographic camera land where its projection puts them and are drawn by
// ascending z; with invert-Y on their y is no longer mirrored; under a perspective camera the
// farthest is drawn first, so a nearer, half-transparent quad blends over it.
require('phases');
var ortho;
var perspective;
var camera;
var target;
var low, high, middle, far, near;

function quad(x, y, z, size, r, g, b) {
  var q = new Quad();
  q.setTranslation(x, y, z);
  q.setScale(size, size);
  q.setBlend(r, g, b);
  // Unlit, so that the colour reaches the target as it is.
  q.setTechnique('Diffuse');
  return q;
}

var phases = {
  1: function () {},
  2: function () { RenderSettings.setInvertY(true); },
  3: function () {
    RenderSettings.setInvertY(false);
    [low, high, middle].forEach(function (q) { q.destroy(); });
    [far, near].forEach(function (q) { q.spawn('world'); });
    camera = perspective;
  },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ortho = new Camera(CameraType.Orthographic);
  perspective = new Camera(CameraType.Perspective);
  camera = ortho;
  target = new RenderTarget('world');
  target.setTechnique('Diffuse');
  target.setClearDepth(true);
  // Spawned out of order: the queue sorts them.
  high = quad(-50, 50, 3, 100, 0, 1, 0);
  low = quad(-100, 100, 1, 100, 1, 0, 0);
  middle = quad(0, 0, 2, 100, 0, 0, 1);
  [high, low, middle].forEach(function (q) { q.spawn('world'); });
  // In front of the perspective camera, which looks along -z here.
  near = quad(0, 0, -10, 5, 0, 1, 0);
  near.setAlpha(0.5);
  far = quad(0, 0, -20, 12, 1, 0, 0);
  stepper.enter(1);
};
