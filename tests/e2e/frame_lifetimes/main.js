// Cameras and targets collected while their pairs are queued, a collected multi-target, a missing
// camera, an unknown camera type and a foreign object: each frame still draws and presents.
var camera;
var target;
var frames = 0;

function queueTemporaries() {
  Game.render(new Camera(), new RenderTarget('collected'));
}

function addTemporaryMultiTarget() {
  target.addMultiTarget(new RenderTarget('collected-multi'));
}

Game.Initialise = function () {
  camera = new Camera();
  target = new RenderTarget('kept');
  addTemporaryMultiTarget();
};

Game.Draw = function (dt) {
  frames++;
  if (frames == 2) {
    queueTemporaries();
    Game.render(new Camera(7), target);
    Game.render(undefined, target);
    Game.render(camera, {});
    Game.render(camera, target);
    Game.cleanUp();
    Log.info('collected');
  }
  if (frames == 3) {
    // The collected target left the registry, so its name is free again.
    new RenderTarget('collected');
    Log.info('frame after');
  }
  Game.render(camera, target);
};

Game.Update = function (dt) {
  if (frames >= 6) Game.quit();
};
