// Lines drawn into a target land where the orthographic camera puts them, with script y pointing
// up on the window while invert-Y is off and down once it is on.
var camera;
var target;
var phase = 1;
var frames = 0;

Game.Initialise = function () {
  camera = new Camera(CameraType.Orthographic);
  target = new RenderTarget('lines');
  // A plain copy of the target onto the back buffer.
  target.setTechnique('Diffuse');
};

Game.Update = function (dt) {
  frames++;
  if (frames == 3) Log.info('phase ' + phase);
  if (frames > 3 && IO.exists('step' + phase)) {
    if (phase == 2) {
      Game.quit();
    } else {
      phase = 2;
      frames = 0;
      RenderSettings.setInvertY(true);
    }
  }
  if (Game.time() > 60) {
    Log.info('timed out');
    Game.quit();
  }
};

Game.Draw = function (dt) {
  target.drawLine(-200, 100, -1, 1, 0, 0, 200, 100, -1, 1, 0, 0);
  target.drawLine(-150, -50, -1, 0, 0, 1, -150, 50, -1, 0, 0, 1);
  Game.render(camera, target);
};
