// A model whose file is replaced, while it is drawn, by each file the library would not
// survive: each is refused, the picture stays, and a file with links the library leaves out of
// its model tree reloads.
require('phases');
var camera;
var target;
// Held here: an element whose script object is collected is deleted, and its square with it.
var model;

// Phase 3 collects all garbage first, so the reload is drawn by an element that outlives a
// collection, as in a game that runs for long.
var stepper = new PhaseStepper({1: function () {}, 2: function () {}, 3: function () { Game.cleanUp(); }});
stepper.play(function () { Game.render(camera, target); });
Game.OnReload = function (path) { Log.info('reloaded ' + path); };

Game.Initialise = function () {
  ContentManager.load('texture', 'quadrants.png');
  ContentManager.load('model', 'square.fbx');
  camera = new Camera(CameraType.Orthographic);
  target = new RenderTarget('models');
  target.setTechnique('Diffuse');
  model = new Model('square.fbx');
  model.setTranslation(-50, 0, 1);
  model.setScale(100, 100, 100);
  model.setDiffuseMap('quadrants.png');
  model.setTechnique('Diffuse');
  model.spawn('models');
  stepper.enter(1);
};
