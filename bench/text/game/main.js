// Text bench: 500 text elements of about 24 characters with mixed markup (bold, italic,
// colour), every one re-set each frame with changing numbers, in one render target of an
// 800 x 600 window, vertical sync off. It logs the mean frame time over 300 frames after 60
// frames of warm-up, then quits. bench/text/run.py runs it beside the same scene in LÖVE.
var count = 500;
var warmup = 60;
var measured = 300;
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
