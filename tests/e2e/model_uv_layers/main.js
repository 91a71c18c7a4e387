// UV layouts the model library drops, read from the file's own UV layer: indexed by control
// point (an ASCII and a binary file) and indexed by corner with fewer indices than corners.
require('phases');
var camera;
var target;
// Held, as an element the script drops goes with its script object when V8 collects it.
var models = [];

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

var stepper = new PhaseStepper({1: function () {}});
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('texture', 'quadrants.png');
  ContentManager.load('model', 'by_point.fbx');
  ContentManager.load('model', 'by_point_binary.fbx');
  ContentManager.load('model', 'short_index.fbx');
  camera = new Camera(CameraType.Orthographic);
  target = new RenderTarget('models');
  target.setTechnique('Diffuse');
  models.push(model('by_point.fbx', -270, 0));
  models.push(model('by_point_binary.fbx', -50, 0));
  models.push(model('short_index.fbx', 170, 0));
  stepper.enter(1);
};
