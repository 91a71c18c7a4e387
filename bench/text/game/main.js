// Text bench: 500 text elements of about 24 characters with mixed markup (bold, italic,
// colour), every one re-set each frame with changing numbers, in one render target of an
// 800 x 600 window, vertical sync off. It logs the mean frame time over 300 frames after 60
// frames of warm-up, then quits. bench/text/run.py runs it beside the same scene in LÖVE.
// -bench_count N draws N texts instead; -bench_reset half re-sets only every other text each
// frame (a HUD whose labels stay while its numbers change).
var count = CVar.exists('bench_count') ? parseInt(CVar.get('bench_count'), 10) : 500;
var half = CVar.exists('bench_reset') && CVar.get('bench_reset') == 'half';
var warmup = 60;
// -bench_frames N measures N frames (instruction counts want short runs, CPU times long ones).
var measured = CVar.exists('bench_frames') ? parseInt(CVar.get('bench_frames'), 10) : 300;
var width = 800;
var height = 600;

var camera;
var target;
var texts = [];
var places = [];
var frame = 0;
var total = 0;

// The same places as the LÖVE version: one linear congruential sequence.
function fill() {
  var seed = 12345;
  function random() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  }
  for (var i = 0; i < count; i++) {
    places.push({x: random() * (width - 220), y: random() * (height - 20)});
    var text = new Text();
    // Texts are placed from the centre of the picture, y downwards.
    text.setTranslation(places[i].x - width / 2, places[i].y - height / 2);
    text.spawn('texts');
    texts.push(text);
  }
}

Game.Initialise = function () {
  Window.setSize(width, height);
  RenderSettings.setResolution(width, height);
  RenderSettings.setVsync(false);
  camera = new Camera(CameraType.Orthographic);
  target = new RenderTarget('texts');
  // The target is copied onto the window as it is.
  target.setTechnique('Diffuse');
  fill();
};

Game.Update = function (dt) {
  for (var i = 0; i < count; i++) {
    // The texts not re-set keep the words they were given on the first frame.
    if (half && i % 2 == 1 && frame > 0) continue;
    var score = (frame * 7 + i * 131) % 100000;
    var lives = (frame + i) % 10;
    texts[i].setText('[b]Score[/b] [colour=ffcc00]' + score + '[/colour] [i]lives[/i] ' + lives + ' #' + i);
  }
  frame++;
  if (frame > warmup) total += dt;
  if (frame == warmup + measured) {
    Log.info('textbench moxtrell N=' + count + ' mean_frame_ms=' + (total / measured * 1000).toFixed(3));
    Game.quit();
  }
};

Game.FixedUpdate = function (index, step) {};

Game.Draw = function (dt) {
  Game.render(camera, target);
};

Game.Shutdown = function () {};
Game.OnReload = function (path) {};
