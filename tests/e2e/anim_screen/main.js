// A widget shows the sub-rectangle of its texture that its sprite animation's current frame
// names: it changes with the frame, stays while paused, returns to the first frame on stop,
// follows a hot-reloaded anim in place and keeps it when the new file is broken, and an
// unloaded anim is no longer used.
require('phases');
var camera;
var target;
var widget;
var animation;

var phases = {
  1: function () { animation.play(); },
  2: function () { animation.setFrame(1); },
  3: function () { animation.pause(); animation.setFrame(2); },
  4: function () { animation.stop(); },
  5: function () { animation.setFrame(2); animation.play(); },
  6: function () {
    ContentManager.unload('anim', 'strip.json');
    animation.stop();
    animation.setFrame(0);
    animation.play();
  },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });
Game.OnReload = function (path) { Log.info('reloaded ' + path); };

Game.Initialise = function () {
  ContentManager.load('texture', 'strip.png');
  ContentManager.load('anim', 'strip.json');
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  widget = new Widget();
  widget.setScale(100, 100);
  widget.setDiffuseMap('strip.png');
  widget.spawn('screen');
  // Each frame is held for about 1000 s at one frame a second: only the script moves it.
  animation = new SpriteAnimation('strip.json', 'strip.png');
  animation.setSpeed(1);
  widget.setAnimation(animation);
  stepper.enter(1);
};
