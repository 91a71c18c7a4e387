// Shaders whose expressions nest deep, as unrolled blurs and generated code make them: they load
// at start and on a hot reload, and one too deep for the compiler is refused like any shader
// that does not compile, the game going on (a reload keeping the shader it had).
require('phases');
var camera;
var target;
var blur, parens;

function widget(x, effect) {
  var w = new Widget();
  w.setTranslation(x, -50);
  w.setScale(100, 100);
  w.setEffect(effect);
  w.spawn('screen');
  return w;
}

var phases = {
  1: function () {},
  // The driver edits the shaders before each of these.
  2: function () {},
  3: function () {},
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('shader', 'shaders/blur.fx');
  ContentManager.load('shader', 'shaders/parens.fx');
  ContentManager.load('shader', 'shaders/deep.fx');
  ContentManager.load('effect', 'effects/blur.json');
  ContentManager.load('effect', 'effects/parens.json');
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  blur = widget(-150, 'effects/blur.json');
  parens = widget(50, 'effects/parens.json');
  stepper.enter(1);
};
