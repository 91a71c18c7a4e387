// A target with lighting enabled gets one additive quad per activated light after its pass.
var camera;
var target;
var red;
var green;
var blue;
var phase = 0;
var frames = 0;

function enter(next) {
  phase = next;
  frames = 0;
  if (phase == 2) {
    green.setActivated(false);
    blue.setActivated(true);
  }
  if (phase == 3) target.setLightingEnabled(false);
}

Game.Initialise = function () {
  ContentManager.load('shader', 'light_sum.fx');
  ContentManager.load('effect', 'light_sum.json');
  camera = new Camera();
  target = new RenderTarget('lit');
  target.setPostProcessing('light_sum.json');
  target.setLightingEnabled(true);
  red = new Light(LightType.Point);
  red.setColour(0.5, 0, 0);
  green = new Light(LightType.Directional);
  green.setColour(0, 0.25, 0);
  blue = new Light(LightType.Spot);
  blue.setColour(0, 0, 1);
  blue.setActivated(false);
  // A light nobody keeps leaves the lighting once it is collected.
  (function () { new Light(LightType.Point); })();
  Game.cleanUp();
  enter(1);
};

Game.Update = function (dt) {
  frames++;
  if (frames == 3) Log.info('phase ' + phase + ' lighting ' + target.lightingEnabled());
  if (frames > 3 && IO.exists('step' + phase)) {
    if (phase == 3) Game.quit();
    else enter(phase + 1);
  }
  if (Game.time() > 60) {
    Log.info('timed out');
    Game.quit();
  }
};

Game.Draw = function (dt) {
  Game.render(camera, target);
};
