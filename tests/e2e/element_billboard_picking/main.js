// Picking billboards against the picture: two billboards stand ahead of a camera turned in a
// different way in each phase, with invert-Y off and on. Between frames, rays through every
// pixel of every fourth row, unprojected by the camera, must hit exactly the billboard each
// pixel shows, at a point inside that billboard's box.
require('phases');
var camera;
var target;
var near;
var far;

// Every fourth row, every pixel of it, each ray through the pixel's middle.
var ROW_STEP = 4;

var CASES = [
  {label: 'facing ahead', yaw: 0, pitch: 0, roll: 0, invert: false},
  {label: 'turned left', yaw: 1, pitch: 0, roll: 0, invert: false},
  {label: 'turned right, looking up, rolled', yaw: -0.7, pitch: -0.4, roll: 0.3, invert: false},
  {label: 'turned left, invert-Y on', yaw: 1, pitch: 0, roll: 0, invert: true},
  {label: 'turned back, looking down, rolled, invert-Y on', yaw: 2.5, pitch: 0.5, roll: -0.4, invert: true},
];

function billboard(colour) {
  var b = new Billboard();
  b.setTechnique('Diffuse');
  b.setBlend(colour[0], colour[1], colour[2]);
  b.spawn('scene');
  return b;
}

function rayThrough(x, y) {
  var from = camera.unproject(x, y, camera.nearPlane());
  var to = camera.unproject(x, y, camera.farPlane());
  return {from: from, d: {x: to.x - from.x, y: to.y - from.y, z: to.z - from.z}};
}

// The point `distance` ahead of the camera through the pixel (x, y).
function ahead(x, y, distance) {
  var ray = rayThrough(x, y);
  var length = Math.sqrt(ray.d.x * ray.d.x + ray.d.y * ray.d.y + ray.d.z * ray.d.z);
  return {x: ray.from.x + ray.d.x * distance / length, y: ray.from.y + ray.d.y * distance / length,
          z: ray.from.z + ray.d.z * distance / length};
}

function inside(point, b) {
  var slack = 0.01;
  return ['x', 'y', 'z'].every(function (k) { return Math.abs(point[k] - b.center[k]) <= b.extents[k] + slack; });
}

function show(c) {
  RenderSettings.setInvertY(c.invert);
  camera.setRotation(c.pitch, c.yaw, c.roll);
  Log.info('case ' + c.label);
}

// Once the camera has been drawn turned (unproject takes its last drawing): the near one from
// its corner, 4 by 4 units at 10 ahead; the far one about its middle, 6 by 3 at 16 ahead,
// partly behind the near one.
function place() {
  var p = ahead(300, 220, 10);
  near.setTranslation(p.x, p.y, p.z);
  var q = ahead(360, 250, 16);
  far.setTranslation(q.x, q.y, q.z);
}

// The nearest billboard each pixel's ray hits, as one letter a pixel ('.' for none), one row a
// line; then whether every hit lies inside its billboard's box.
function logHits() {
  var elements = {n: near, f: far};
  var boxes = {n: near.bounds(), f: far.bounds()};
  var misplaced = [];
  for (var y = ROW_STEP / 2; y < 480; y += ROW_STEP) {
    var line = '';
    for (var x = 0; x < 640; ++x) {
      var ray = rayThrough(x + 0.5, y + 0.5);
      var length = Math.sqrt(ray.d.x * ray.d.x + ray.d.y * ray.d.y + ray.d.z * ray.d.z);
      var best = '.';
      var nearest = 0;
      for (var letter in elements) {
        var t = elements[letter].rayIntersection(ray.from.x, ray.from.y, ray.from.z, ray.d.x, ray.d.y, ray.d.z);
        if (t === false) continue;
        var at = {x: ray.from.x + ray.d.x * t / length, y: ray.from.y + ray.d.y * t / length,
                  z: ray.from.z + ray.d.z * t / length};
        if (!inside(at, boxes[letter]) && misplaced.length < 4) misplaced.push(letter + ' at ' + JSON.stringify(at));
        if (best === '.' || t < nearest) {
          best = letter;
          nearest = t;
        }
      }
      line += best;
    }
    Log.info('row ' + y + ' ' + line);
  }
  Log.info('hits outside their boxes: ' + (misplaced.length == 0 ? 'none' : misplaced.join('; ')));
}

var stepper = new PhaseStepper(CasePhases(CASES, show));
stepper.play(function () { Game.render(camera, target); });
var update = Game.Update;
Game.Update = function (dt) {
  // Placed once the phase's camera has been drawn, and tested in the same frame, before the
  // stepper says the phase is ready: each is taken turned to the camera it was last drawn with.
  if (stepper.frames == 1) place();
  update(dt);
  if (stepper.frames == 2) logHits();
};

Game.Initialise = function () {
  camera = new Camera(CameraType.Perspective);
  camera.setTranslation(1, 2, 3);
  target = new RenderTarget('scene');
  target.setTechnique('Diffuse');
  target.setClearDepth(true);
  near = billboard([1, 0, 0]);
  near.setScale(4, 4);
  far = billboard([0, 1, 0]);
  far.setScale(6, 3);
  far.setOffset(0.5, 0.5);
  stepper.enter(1);
};
