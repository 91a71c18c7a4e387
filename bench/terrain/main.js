// Terrain benchmark: a 256 x 256 terrain drawn lit under a perspective camera. bench_mode "draw"
// only draws it; "heights" also sets 1,000 heights and flushes every frame; "stroke" paints one
// brush stroke a frame on top of that. After the frames the paint is saved and loaded three
// times. Logs one line of results and quits.
var mode = CVar.get('bench_mode');
var total = Number(CVar.get('bench_frames'));
var warmup = 10;
var times = [];
var frames = 0;
var camera, target, normals, ambient, light, terrain;
var step = 0;

function median(list) {
  var sorted = list.slice().sort(function (a, b) { return a - b; });
  return sorted[Math.floor(sorted.length / 2)];
}

function mean(list) {
  var sum = 0;
  for (var i = 0; i < list.length; i++) sum += list[i];
  return sum / list.length;
}

// Milliseconds of each of count calls of f.
function timed(count, f) {
  var spent = [];
  for (var i = 0; i < count; i++) {
    var start = Date.now();
    f(i);
    spent.push(Date.now() - start);
  }
  return spent;
}

Game.Initialise = function () {
  Window.setSize(800, 600);
  RenderSettings.setResolution(800, 600);
  RenderSettings.setVsync(false);
  ContentManager.load('texture', 'brush.tga');
  ContentManager.load('texture', 'grass.tga');
  camera = new Camera(CameraType.Perspective);
  camera.setTranslation(0, 120, 0);
  camera.setRotation(1.2, 0, 0);
  target = new RenderTarget('world');
  target.setClearDepth(true);
  target.setLightingEnabled(true);
  normals = new RenderTarget('normals');
  ambient = new RenderTarget('ambient');
  target.addMultiTarget(normals);
  target.addMultiTarget(ambient);
  light = new Light(LightType.Directional);
  light.setDirection(0.3, -1, 0.2);
  terrain = new Terrain();
  terrain.setTranslation(-128, 0, -200);
  terrain.setTextureTiling(16, 16);
  terrain.brushTexture('brush.tga', 'grass.tga', 128, 128, 128);
  terrain.spawn('world');
};

Game.Update = function (dt) {
  frames++;
  if (frames > warmup) times.push(dt * 1000);
  // 1,000 heights a frame, walking over the grid, then one upload.
  if (mode != 'draw') {
    for (var i = 0; i < 1000; i++) {
      var n = (step * 1000 + i) % 65536;
      terrain.setHeight(n % 256, Math.floor(n / 256), 4 * Math.sin(n * 0.01 + step * 0.1));
    }
    terrain.flush();
  }
  if (mode == 'stroke') {
    terrain.brushTexture('brush.tga', 'grass.tga', (step * 7) % 256, (step * 13) % 256, 12, 0.5);
  }
  step++;
  if (times.length >= total) {
    IO.createDirectory('maps');
    var saves = timed(3, function () { terrain.saveTexture('maps/bench'); });
    var loads = timed(3, function () { terrain.loadTexture('maps/bench'); });
    Log.info('bench ' + mode + ' frames ' + times.length + ' mean_ms ' + mean(times).toFixed(3) +
             ' median_ms ' + median(times).toFixed(3) + ' save_ms ' + median(saves).toFixed(1) +
             ' load_ms ' + median(loads).toFixed(1));
    Game.quit();
  }
};

Game.Draw = function (dt) {
  Game.render(camera, target);
};
