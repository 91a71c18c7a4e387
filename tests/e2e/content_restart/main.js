// A level started again in one function: the texture, sound and vantle it unloads and loads
// again in that frame are there to use then and in the frames after, and the file watch follows
// what is loaded once the frame is over.
require('phases');
var camera;
var target;
var before, after, later;

function widget(x) {
  var w = new Widget();
  w.setTranslation(x, -50);
  w.setScale(100, 100);
  w.spawn('screen');
  return w;
}

function restart() {
  ContentManager.unload('texture', 'red.png');
  ContentManager.unload('sound', 'tone.wav');
  ContentManager.unload('vantle', 'level.json');
  ContentManager.load('texture', 'red.png');
  ContentManager.load('sound', 'tone.wav');
  ContentManager.load('vantle', 'level.json');
  // Loaded and dropped in the same frame: nothing holds it, so nothing watches it.
  ContentManager.load('texture', 'brief.png');
  ContentManager.unload('texture', 'brief.png');
}

var phases = {
  1: function () {},
  2: function () {
    restart();
    after = widget(-50);
    after.setDiffuseMap('red.png');
    SoundSystem.play('tone.wav', 'effects', false);
    Log.info('restarted');
  },
  3: function () {
    later = widget(150);
    later.setDiffuseMap('red.png');
    after.setDiffuseMap('tile.png');
    SoundSystem.play('tone.wav', 'effects', false);
    Log.info('used again');
  },
  // The driver has turned red.png green meanwhile.
  4: function () {},
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('texture', 'red.png');
  ContentManager.load('sound', 'tone.wav');
  ContentManager.load('vantle', 'level.json');
  SoundSystem.addChannelGroup('effects');
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  before = widget(-250);
  before.setDiffuseMap('red.png');
  stepper.enter(1);
};
