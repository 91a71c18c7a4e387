// Render targets reach the window through their post-processing, inside the letterbox that the
// render resolution's aspect ratio gives, also after the resolution or the window size changes.
var camera;
var solid;
var empty;
var phase = 0;
var frames = 0;

function enter(next) {
  phase = next;
  frames = 0;
  if (phase == 3) RenderSettings.setResolution(1280, 720);
  if (phase == 4) RenderSettings.setResolution(480, 480);
  if (phase == 5) Window.setSize(800, 600);
}

Game.Initialise = function () {
  ContentManager.load('shader', 'solid.fx');
  ContentManager.load('effect', 'solid.json');
  camera = new Camera();
  solid = new RenderTarget('solid');
  solid.setPostProcessing('solid.json');
  empty = new RenderTarget('empty');
  enter(1);
};

Game.Update = function (dt) {
  frames++;
  if (frames == 3) Log.info('phase ' + phase);
  if (frames > 3 && IO.exists('step' + phase)) {
    if (phase == 5) Game.quit();
    else enter(phase + 1);
  }
  if (Game.time() > 60) {
    Log.info('timed out');
    Game.quit();
  }
};

Game.Draw = function (dt) {
  Game.render(camera, phase == 2 ? empty : solid);
};
