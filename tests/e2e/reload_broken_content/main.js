// Broken files saved over content while the game runs: each reload fails with its error and
// the item keeps what it had, the picture stays and the game goes on with its state; a good
// file saved afterwards reloads. (Its own stepping: the saves take longer than the shared
// phases' minute on a busy machine.)
require('extra');
var camera;
var target;
var widget;
var score = 0;
var reloads = 0;
var phase = 1;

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
};
Game.Update = function (dt) {
  score++;
  if (score == 3) Log.info('phase 1');
  if (phase == 1 && IO.exists('step1')) {
    phase = 2;
    Log.info('score ' + (score > 3 ? 'kept' : 'lost') + ', ' + reloads + ' reloads seen');
    Game.quit();
  }
  if (Game.time() > 200) {
    Log.info('timed out');
    Game.quit();
  }
};
Game.FixedUpdate = function (index, step) {};
Game.Draw = function (dt) { Game.render(camera, target); };
Game.Shutdown = function () {};
Game.OnReload = function (path) { reloads++; };
