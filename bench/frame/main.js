// Frame-cost benchmark: runs a fixed number of frames at one window size, either queuing nothing
// or one full-window render target drawn through the built-in post-processing, and logs the
// frame times it measured.
var mode = CVar.get('bench_mode');
var width = CVar.get('bench_width');
var height = CVar.get('bench_height');
var total = CVar.get('bench_frames');
var warmup = 30;
var times = [];
var frames = 0;
var camera;
var target;

Game.Initialise = function () {
  Window.setSize(width, height);
  RenderSettings.setResolution(width, height);
  if (mode == 'target') {
    camera = new Camera();
    target = new RenderTarget('bench');
  }
};

Game.Update = function (dt) {
  frames++;
  if (frames > warmup) times.push(dt * 1000);
  if (times.length >= total) {
    times.sort(function (a, b) { return a - b; });
    var sum = 0;
    for (var i = 0; i < times.length; i++) sum += times[i];
    Log.info('bench ' + mode + ' ' + width + 'x' + height + ' frames ' + times.length +
             ' mean_ms ' + (sum / times.length).toFixed(3) +
             ' median_ms ' + times[Math.floor(times.length / 2)].toFixed(3) +
             ' min_ms ' + times[0].toFixed(3) +
             ' p90_ms ' + times[Math.floor(times.length * 0.9)].toFixed(3));
    Game.quit();
  }
};

Game.Draw = function (dt) {
  if (mode == 'target') Game.render(camera, target);
};
