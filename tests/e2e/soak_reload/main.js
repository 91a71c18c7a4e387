// A minute of churn: every frame makes and drops thousands of script objects while the driver
// rewrites, half-writes, deletes and re-creates the texture, shader, sound and script files
// the game has loaded. The game must keep running and end with its clean leak check.
var camera;
var target;
var widget;
var frames = 0;
var made = 0;
var Churn = function (objects) { return 0; };

require('churn');

Game.Initialise = function () {
  ContentManager.load('texture', 'textures/pic.png');
  ContentManager.load('shader', 'shaders/solid.fx');
  ContentManager.load('sound', 'sounds/tone.wav');
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  widget = new Widget();
  widget.setScale(100, 100);
  widget.setDiffuseMap('textures/pic.png');
  widget.spawn('screen');
  Log.info('churning');
};
Game.Update = function (dt) {
  frames++;
  made += Churn(3000);
  // A short-lived element on screen every frame, spawned and destroyed again.
  var passing = new Widget();
  passing.setDiffuseMap('textures/pic.png');
  passing.spawn('screen');
  passing.destroy();
  if (IO.exists('done.txt')) {
    Log.info('churned ' + (made > 0 ? 'widgets' : 'nothing') + ' over ' + (frames > 100 ? 'many' : 'few') + ' frames');
    Game.quit();
  }
};
Game.FixedUpdate = function (index, step) {};
Game.Draw = function (dt) { Game.render(camera, target); };
Game.Shutdown = function () {};
Game.OnReload = function (path) {};
