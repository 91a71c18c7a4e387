// Frame-cost benchmark: runs a fixed number of frames at one window size and logs the frame times
// it measured. "empty" queues nothing; "target" one full-window render target drawn through the
// built-in post-processing; "flat" and "chain" the same 10,000 small widgets on the same grid,
// each on its own or each hung from the one before, with the first one set again every frame
// so that every element's world matrix is worked out anew each frame.
var mode = CVar.get('bench_mode');
var width = CVar.get('bench_width');
var height = CVar.get('bench_height');
var total = CVar.get('bench_frames');
var warmup = 30;
var times = [];
var frames = 0;
var camera;
var target;
var widgets = [];
var columns = 100;
var spacing = 4;

// The grid of the widget cases, from the top left, y downwards.
function place(i) {
  return {x: (i % columns) * spacing - 200, y: Math.floor(i / columns) * spacing - 200};
}

function makeWidgets(count, chained) {
  ContentManager.load('texture', 'bunny.dds');
  for (var i = 0; i < count; i++) {
    var widget = chained && i > 0 ? new Widget(widgets[i - 1]) : new Widget();
    var at = place(i);
    // A child's translation adds to its ancestors', so each is placed from the one before it.
    var from = chained && i > 0 ? place(i - 1) : {x: 0, y: 0};
    widget.setTranslation(at.x - from.x, at.y - from.y);
    // The size, unlike the scale, is not handed down to the children.
    widget.setSize(2, 2);
    widget.setDiffuseMap('bunny.dds');
    widget.spawn('bench');
    widgets.push(widget);
  }
}

Game.Initialise = function () {
  Window.setSize(width, height);
  RenderSettings.setResolution(width, height);
  if (mode == 'target') {
    camera = new Camera();
    target = new RenderTarget('bench');
  }
  if (mode == 'flat' || mode == 'chain') {
    camera = new Camera(CameraType.Orthographic);
    target = new RenderTarget('bench');
    target.setTechnique('Diffuse');
    makeWidgets(10000, mode == 'chain');
  }
};

Game.Update = function (dt) {
  if (widgets.length > 0) widgets[0].setTranslation(place(0).x, place(0).y);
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
  if (mode != 'empty') Game.render(camera, target);
};
