// Bunnymark: N textured 32 x 32 widgets in one render target, each moved by script every frame
// and bouncing off the edges of the 800 x 600 window. For each N it logs the mean frame time
// over 120 frames after 30 frames of warm-up, then goes on to the next N; after the last it
// quits. bench/bunnymark/run.py runs it beside the same bunnymark in LÖVE.
//
// The texture is a DDS file of one level, like LÖVE's image without mipmaps, or with
// -bench_sprite bunny.png the same picture as a PNG file, which gets a full mip chain as a
// user's own sprite does.
var counts = [1000, 2000, 5000, 10000];
var warmup = 30;
var measured = 120;
var width = 800;
var height = 600;
var size = 32;
var sprite = CVar.exists('bench_sprite') ? CVar.get('bench_sprite') : 'bunny.dds';

var camera;
var target;
var widgets = [];
var bunnies = [];
var round = 0;
var frame = 0;
var total = 0;

// The same positions and speeds as the LÖVE version: one linear congruential sequence.
function fill(n) {
  var seed = 12345;
  function random() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  }
  bunnies = [];
  for (var i = 0; i < n; i++) {
    bunnies.push({x: random() * (width - size), y: random() * (height - size),
                  vx: random() * 240 - 120, vy: random() * 240 - 120});
  }
  while (widgets.length < n) {
    var widget = new Widget();
    widget.setScale(size, size);
    widget.setDiffuseMap(sprite);
    widget.spawn('bunnies');
    widgets.push(widget);
  }
}

Game.Initialise = function () {
  Window.setSize(width, height);
  RenderSettings.setResolution(width, height);
  RenderSettings.setVsync(false);
  ContentManager.load('texture', sprite);
  camera = new Camera(CameraType.Orthographic);
  target = new RenderTarget('bunnies');
  // The target is copied onto the window as it is.
  target.setTechnique('Diffuse');
  fill(counts[round]);
};

Game.Update = function (dt) {
  var step = 1 / 60;
  for (var i = 0; i < bunnies.length; i++) {
    var b = bunnies[i];
    b.x += b.vx * step;
    b.y += b.vy * step;
    if (b.x < 0 || b.x > width - size) b.vx = -b.vx;
    if (b.y < 0 || b.y > height - size) b.vy = -b.vy;
    // Widgets are placed from the centre of the picture, y downwards.
    widgets[i].setTranslation(b.x - width / 2, b.y - height / 2);
  }
  frame++;
  if (frame > warmup) total += dt;
  if (frame == warmup + measured) {
    Log.info('bunnymark moxtrell N=' + counts[round] + ' mean_frame_ms=' + (total / measured * 1000).toFixed(3));
    round++;
    if (round == counts.length) {
      Game.quit();
      return;
    }
    frame = 0;
    total = 0;
    fill(counts[round]);
  }
};

Game.FixedUpdate = function (index, step) {};

Game.Draw = function (dt) {
  Game.render(camera, target);
};

Game.Shutdown = function () {};
Game.OnReload = function (path) {};
