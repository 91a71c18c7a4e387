// Picking against the picture: every element is drawn in a colour of its own, and rays through
// a grid of pixels, unprojected by the camera, must hit exactly the element each pixel shows,
// at a distance that puts the hit inside the element's box. Each element's box is logged, with
// invert-Y off and then on.
require('phases');
var camera;
var target;
var elements = {};
var model;
// The hand's ancestors, not drawn, held so that they stay.
var chain;

// One pixel in ten across and down, each ray through a pixel's middle.
var STEP = 10;

function quad(name, colour) {
  var q = new Quad();
  q.setTechnique('Diffuse');
  q.setBlend(colour[0], colour[1], colour[2]);
  elements[name] = q;
  return q;
}

function rounded(v) {
  var text = v.toFixed(2);
  return text == '-0.00' ? '0.00' : text;
}

function logBounds(name) {
  var b = elements[name].bounds();
  Log.info('bounds ' + name + ' ' + [b.center.x, b.center.y, b.center.z, b.extents.x, b.extents.y,
                                     b.extents.z].map(rounded).join(' '));
}

function inside(point, b) {
  var slack = 0.01;
  return ['x', 'y', 'z'].every(function (k) {
    return Math.abs(point[k] - b.center[k]) <= b.extents[k] + slack;
  });
}

// The nearest element each grid pixel's ray hits, as one letter a row, '.' for none.
function logHits() {
  var names = Object.keys(elements);
  var misplaced = [];
  for (var row = 0; row < 480 / STEP; ++row) {
    var line = '';
    for (var column = 0; column < 640 / STEP; ++column) {
      var x = column * STEP + STEP / 2 + 0.5;
      var y = row * STEP + STEP / 2 + 0.5;
      var from = camera.unproject(x, y, camera.nearPlane());
      var to = camera.unproject(x, y, camera.farPlane());
      var d = {x: to.x - from.x, y: to.y - from.y, z: to.z - from.z};
      var length = Math.sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      var best = null;
      var nearest = 0;
      names.forEach(function (name) {
        var t = elements[name].rayIntersection(from.x, from.y, from.z, d.x, d.y, d.z);
        if (t === false) return;
        var at = {x: from.x + d.x * t / length, y: from.y + d.y * t / length, z: from.z + d.z * t / length};
        if (!inside(at, elements[name].bounds())) misplaced.push(name + ' at ' + JSON.stringify(at));
        if (best === null || t < nearest) {
          best = name;
          nearest = t;
        }
      });
      line += best === null ? '.' : best.charAt(0);
    }
    Log.info('hits ' + line);
  }
  Log.info('hits outside their boxes: ' + (misplaced.length == 0 ? 'none' : misplaced.slice(0, 4).join('; ')));
}

function show(invert) {
  RenderSettings.setInvertY(invert);
  Object.keys(elements).sort().forEach(logBounds);
}

var stepper = new PhaseStepper({1: function () { show(false); }, 2: function () { show(true); }});
stepper.play(function () { Game.render(camera, target); });
var update = Game.Update;
Game.Update = function (dt) {
  update(dt);
  // Once the phase's picture has been drawn, and before the stepper says the phase is ready.
  if (stepper.frames == 2) logHits();
};

Game.Initialise = function () {
  ContentManager.load('model', 'square.fbx');
  camera = new Camera(CameraType.Perspective);
  camera.setTranslation(0, 2, 0);
  camera.setRotation(0, 0.1, 0);
  target = new RenderTarget('scene');
  target.setTechnique('Diffuse');
  target.setClearDepth(true);

  // Lifted: covers x -12 to -6, y 8 down to 2.
  quad('lifted', [1, 0, 0]).setTranslation(-12, 8, -30);
  elements.lifted.setScale(6, 6);
  // Turned to face up and seen from above: from z -25 towards the camera, at y -6.
  quad('floor', [0, 1, 0]).setTranslation(-5, -6, -25);
  elements.floor.setScale(10, 10);
  elements.floor.setRotation(Math.PI / 2, 0, 0);
  // Turned about y and z at y 0.
  quad('turned', [0, 0, 1]).setTranslation(9, 0, -30);
  elements.turned.setScale(6, 4);
  elements.turned.setRotation(0, 0.7, 0.4);
  // Turned away from the camera: its back does not show, and no ray may hit it.
  quad('away', [1, 1, 0]).setTranslation(20, 10, -30);
  elements.away.setScale(6, 6);
  elements.away.setRotation(0, Math.PI, 0);
  // The file's square, x and z from 0 to 1, scaled and lifted.
  model = new Model('square.fbx');
  model.setTechnique('Diffuse');
  model.setBlend(1, 0, 1);
  model.setScale(2, 3, 4);
  model.setTranslation(-3, -4, -20);
  elements.model = model;
  // The hand at the end of a chain whose middle link is turned a quarter turn clockwise: its
  // forearm hangs 4 down from the arm, the hand 4 further down and turned with them.
  var body = new Quad();
  body.setTranslation(-20, 10, -40);
  var arm = new Quad(body);
  arm.setTranslation(4, 0, 0);
  arm.setRotation(0, 0, Math.PI / 2);
  var forearm = new Quad(arm);
  forearm.setTranslation(4, 0, 0);
  var hand = new Quad(forearm);
  hand.setTechnique('Diffuse');
  hand.setBlend(0, 1, 1);
  hand.setTranslation(4, 0, 0);
  hand.setScale(4, 4);
  elements.hand = hand;
  chain = [body, arm, forearm];
  Object.keys(elements).forEach(function (name) { elements[name].spawn('scene'); });
  stepper.enter(1);
};
