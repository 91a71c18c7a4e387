// Models drawn textured and upright where the orthographic camera puts them, an ASCII file and
// a binary one; the ASCII file hot-reloads in place (broken versions keep the last picture),
// and an unloaded model stops drawing.
require('phases');
var camera;
var target;
var text;
var binary;

function model(path, x, y) {
  var m = new Model(path);
  m.setTranslation(x, y, 1);
  m.setScale(100, 100, 100);
  m.setDiffuseMap('quadrants.png');
  // Unlit, so that the texture reaches the target as it is.
  m.setTechnique('Diffuse');
  m.spawn('models');
  return m;
}

var phases = {
  1: function () {},
  // The driver rewrites square.fbx during these phases.
  2: function () {},
  3: function () {},
  4: function () {
    ContentManager.unload('model', 'square.fbx');
  },
  5: function () {
    Log.info('unloaded model path ' + text.model());
  },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });
Game.OnReload = function (path) { Log.info('reloaded ' + path); };

Game.Initialise = function () {
  ContentManager.load('texture', 'quadrants.png');
  ContentManager.load('model', 'square.fbx');
  ContentManager.load('model', 'square_binary.fbx');
  camera = new Camera(CameraType.Orthographic);
  target = new RenderTarget('models');
  target.setTechnique('Diffuse');
  text = model('square.fbx', -150, 0);
  binary = model('square_binary.fbx', 50, 0);
  stepper.enter(1);
};
