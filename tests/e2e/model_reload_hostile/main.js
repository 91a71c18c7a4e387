// A model whose file is replaced, while it is drawn, by each file the library would not
// survive: each is refused, the picture stays, and a file with links the library leaves out of
// its model tree reloads.
require('phases');
var camera;
var target;

var stepper = new PhaseStepper({1: function () {}, 2: function () {}, 3: function () {}});
stepper.play(function () { Game.render(camera, target); });
Game.OnReload = function (path) { Log.info('reloaded ' + path); };

Game.Initialise = function () {
  ContentManager.load('texture', 'quadrants.png');
  ContentManager.load('model', 'square.fbx');
  camera = new Camera(CameraType.Orthographic);
  target = new RenderTarget('models');
  target.setTechnique('Diffuse');
  var m = new Model('square.fbx');
  m.setTranslation(-50, 0, 1);
  m.setScale(100, 100, 100);
  m.setDiffuseMap('quadrants.png');
  m.setTechnique('Diffuse');
  m.spawn('models');
  stepper.enter(1);
};
