// Content an element holds (a texture override, a material, an effect override) is used while it
// is loaded and never after it is unloaded, not even once the same path is loaded again.
require('phases');
var camera;
var target;
var textured, material, effect;

function widget(x) {
  var w = new Widget();
  w.setTranslation(x, -50);
  w.setScale(100, 100);
  w.spawn('screen');
  return w;
}

var phases = {
  1: function () {},
  2: function () {
    ContentManager.unload('texture', 'red.png');
    ContentManager.unload('material', 'blue.json');
    ContentManager.unload('effect', 'plain.json');
  },
  3: function () {
    ContentManager.load('texture', 'red.png');
    ContentManager.load('effect', 'plain.json');
  },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('texture', 'red.png');
  ContentManager.load('texture', 'blue.png');
  ContentManager.load('material', 'blue.json');
  ContentManager.load('shader', 'plain.fx');
  ContentManager.load('effect', 'plain.json');
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  textured = widget(-250);
  textured.setDiffuseMap('red.png');
  material = widget(-50);
  material.setMaterial('blue.json');
  effect = widget(150);
  effect.setEffect('plain.json');
  stepper.enter(1);
};
