// A render target keeps its post-processing effect while the effect's shader and the effect
// itself are edited on disk: each change shows on the next frames through the same objects.
var camera;
var target;
var phase = 0;
var frames = 0;

Game.Initialise = function () {
  ContentManager.load('shader', 'shaders/solid.fx');
  ContentManager.load('shader', 'shaders/blue.fx');
  ContentManager.load('effect', 'effects/solid.json');
  camera = new Camera();
  target = new RenderTarget('solid');
  target.setPostProcessing('effects/solid.json');
  phase = 1;
};

Game.OnReload = function (path) {
  Log.info('reloaded ' + path);
};

Game.Update = function (dt) {
  frames++;
  if (frames == 3) Log.info('phase ' + phase);
  if (frames > 3 && IO.exists('step' + phase)) {
    if (phase == 4) {
      ContentManager.unload('effect', 'effects/solid.json');
      ContentManager.unload('shader', 'shaders/solid.fx');
    }
    if (phase == 5) Game.quit();
    phase++;
    frames = 0;
  }
  if (Game.time() > 60) {
    Log.info('timed out');
    Game.quit();
  }
};

Game.Draw = function (dt) {
  Game.render(camera, target);
};
