// Broken files saved over content while the game runs: each reload fails with its error and
// the item keeps what it had, the picture stays and the game goes on with its state; a good
// file saved afterwards reloads.
require('phases');
require('extra');
var camera;
var target;
var widget;
var score = 0;
var reloads = 0;

var stepper = new PhaseStepper({
  1: function () {},
  2: function () { Log.info('score ' + (score > 0 ? 'kept' : 'lost') + ', ' + reloads + ' reloads seen'); },
});
stepper.play(function () { Game.render(camera, target); });
var update = Game.Update;
Game.Update = function (dt) {
  score++;
  update(dt);
};
Game.OnReload = function (path) { reloads++; };

Game.Initialise = function () {
  ContentManager.load('texture', 'textures/pic.png');
  ContentManager.load('shader', 'shaders/solid.fx');
  ContentManager.load('effect', 'effects/solid.json');
  ContentManager.load('material', 'materials/solid.json');
  ContentManager.load('sound', 'sounds/tone.wav');
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  widget = new Widget();
  widget.setScale(100, 100);
  widget.setDiffuseMap('textures/pic.png');
  widget.spawn('screen');
  stepper.enter(1);
};
