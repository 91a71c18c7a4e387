// Polygons built from script vertices land where their positions put them, in their vertex
// colours and texture coordinates: a triangle list, a triangle strip, a line list and a textured
// square. Edits show only after a flush; a new topology shows from the next frame without one;
// a topology or an index the polygon refuses leaves what is drawn as it was.
require('phases');
var camera;
var target;
var list, strip, lines, textured, half;

// points: [x, y, r, g, b, u, v]; the indices are added in order unless given.
function polygon(topology, points, indices) {
  var p = new Polygon();
  p.setTechnique('Diffuse');
  p.setTopology(topology);
  points.forEach(function (q) {
    p.addVertex(q[0], q[1], 0, q[2], q[3], q[4], 1, q[5] || 0, q[6] || 0, 0, 0, 1);
  });
  (indices || points.map(function (q, i) { return i; })).forEach(function (i) { p.addIndex(i); });
  p.create();
  p.spawn('world');
  return p;
}

// The four corners of a square, in the order a strip draws it whole and facing the camera.
function square(left, top, size, r, g, b) {
  return [[left, top, r, g, b, 0, 0], [left, top + size, r, g, b, 0, 1],
          [left + size, top, r, g, b, 1, 0], [left + size, top + size, r, g, b, 1, 1]];
}

// Moves the strip's square by dy and paints it white, in the working lists only.
function editStrip(dy) {
  square(50, -200 + dy, 100, 1, 1, 1).forEach(function (q, i) {
    strip.setVertex(i, q[0], q[1], 0, q[2], q[3], q[4], 1, q[5], q[6], 0, 0, 1);
  });
}

var phases = {
  1: function () {},
  2: function () {
    // The working copies change, the picture does not.
    for (var i = 0; i < 3; i++) {
      var x = [-250, -250, -150][i], y = [-200, -100, -200][i];
      list.setVertex(i, x, y, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1);
    }
    editStrip(20);
  },
  3: function () {
    list.flush();
    strip.flush();
  },
  4: function () {
    half.setTopology(Topology.TriangleStrip);
    lines.setTopology(Topology.LineStrip);
  },
  5: function () {
    strip.setTopology(9);
    strip.create();
    strip.flush();
    list.removeVertex(5);
    list.create();
    list.flush();
    Log.info('refused');
  },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('texture', 'quadrants.png');
  camera = new Camera(CameraType.Orthographic);
  target = new RenderTarget('world');
  target.setTechnique('Diffuse');
  // A red and a green triangle in one list.
  list = polygon(Topology.TriangleList, [
    [-250, -200, 1, 0, 0], [-250, -100, 1, 0, 0], [-150, -200, 1, 0, 0],
    [-130, -200, 0, 1, 0], [-130, -100, 0, 1, 0], [-30, -200, 0, 1, 0]]);
  strip = polygon(Topology.TriangleStrip, square(50, -200, 100, 0, 0, 1));
  // Two yellow lines, along the middle of two pixel rows.
  lines = polygon(Topology.LineList, [
    [-250, 50.5, 1, 1, 0], [-50, 50.5, 1, 1, 0], [-250, 100.5, 1, 1, 0], [-50, 100.5, 1, 1, 0]]);
  // A white square showing the texture's four quadrants by its texture coordinates.
  textured = polygon(Topology.TriangleList, square(50, 50, 100, 1, 1, 1), [0, 1, 2, 2, 1, 3]);
  textured.setDiffuseMap('quadrants.png');
  // A magenta square's corners as a list: only its first triangle until it becomes a strip.
  half = polygon(Topology.TriangleList, square(200, -200, 100, 1, 0, 1));
  stepper.enter(1);
};
