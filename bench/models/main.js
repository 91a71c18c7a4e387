// Model benchmark game. bench_mode "load": loads the large model bench_loads times, one load a
// frame (each unloaded the frame after), and logs how long each ContentManager.load took.
// bench_mode "draw": 200 elements of the small model, spawned in a grid under a perspective
// camera, and the frame times over bench_frames frames.
var mode = CVar.get('bench_mode');
var camera;
var target;
var frames = 0;
var loads = [];
var times = [];
var warmup = 30;

function summary(values) {
  values.sort(function (a, b) { return a - b; });
  var sum = 0;
  for (var i = 0; i < values.length; i++) sum += values[i];
  return 'runs ' + values.length + ' mean_ms ' + (sum / values.length).toFixed(3) + ' median_ms ' +
         values[Math.floor(values.length / 2)].toFixed(3) + ' min_ms ' + values[0].toFixed(3) + ' max_ms ' +
         values[values.length - 1].toFixed(3);
}

Game.Initialise = function () {
  RenderSettings.setVsync(false);
  camera = new Camera(CameraType.Perspective);
  target = new RenderTarget('models');
  target.setClearDepth(true);
  if (mode == 'draw') {
    ContentManager.load('model', 'small.fbx');
    Log.info('small model loaded');
    // 20 by 10 unit squares facing the camera, 40 units in front of it.
    for (var i = 0; i < 200; i++) {
      var m = new Model('small.fbx');
      m.setTranslation((i % 20) * 2 - 20, Math.floor(i / 20) * 2 - 10, -40);
      m.setTechnique('Diffuse');
      m.spawn('models');
    }
  }
};

Game.Update = function (dt) {
  frames++;
  if (mode == 'load') {
    if (frames % 2 == 1) {
      var start = Date.now();
      ContentManager.load('model', 'large.fbx');
      // The first load also grows the process's memory: a warm-up, as in the import runs.
      if (frames > 1) loads.push(Date.now() - start);
    } else {
      ContentManager.unload('model', 'large.fbx');
    }
    if (loads.length >= CVar.get('bench_loads') && frames % 2 == 0) {
      Log.info('bench load ' + summary(loads));
      Game.quit();
    }
    return;
  }
  if (frames > warmup) times.push(dt * 1000);
  if (times.length >= CVar.get('bench_frames')) {
    Log.info('bench draw ' + summary(times));
    Game.quit();
  }
};

Game.Draw = function (dt) {
  Game.render(camera, target);
};
