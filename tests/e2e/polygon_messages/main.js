// A polygon's lists, what each script function says when it cannot act, and what the polygon
// refuses to build: indices that name no vertex (also once removeVertex left them behind) and
// topologies that are none of Topology's. A refused build leaves the built shape as it was, as
// its bounds and the ray test show.
function show(label, value) { Log.info(label + ' ' + JSON.stringify(value)); }

function vertex(p, x, y) { p.addVertex(x, y, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1); }

// The bounds' centre and extents, and where a ray along -z through (x, y) hits, if it does.
function shape(label, p, x, y) {
  var hit = p.rayIntersection(x, y, 10, 0, 0, -1);
  show(label, [p.bounds(), hit === false ? false : hit.toFixed(3)]);
}

Game.Initialise = function () {
  var p = new Polygon();
  show('names', [String(p), String(Polygon.prototype), Topology, Object.prototype.hasOwnProperty.call(Topology, 'toString')]);
  var names = Object.getOwnPropertyNames(Polygon.prototype);
  show('own functions', names.slice(names.indexOf('bounds') + 1));

  // Eleven numbers are one too few.
  p.addVertex(0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0);
  show('after eleven numbers', p.numVertices());
  vertex(p, 0, 0);
  show('after twelve', p.numVertices());
  p.setVertex(1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1);
  p.removeVertex(1);
  p.setIndex(0, 0);
  p.removeIndex(-1);
  p.create();
  p.flush();
  vertex(p, 0, 4);
  vertex(p, 2, 0);
  // Index positions and values are read as integers.
  p.addIndex(0);
  p.addIndex(1.7);
  p.addIndex(2);
  p.clearIndices();
  show('cleared indices', [p.numVertices(), p.numIndices()]);
  [0, 1, 2].forEach(function (i) { p.addIndex(i); });
  p.create();
  shape('created', p, 0.5, -0.5);

  // The fault: an index left naming a removed vertex is refused, by create and by flush.
  p.removeVertex(2);
  p.create();
  vertex(p, 4, 0);
  p.setIndex(2, 3);
  p.flush(true);
  p.create(true);
  shape('after refused builds', p, 0.5, -0.5);
  p.setIndex(2, 2);
  p.flush();
  shape('flushed', p, 0.5, -0.5);
  // A flush needs the lengths of the last create.
  vertex(p, 9, 9);
  p.flush();
  p.removeVertex(3);

  // The fault: topologies Topology does not list are refused before anything is built.
  [7, 1, 0, -1, NaN].forEach(function (t) {
    p.setTopology(t);
    p.create();
    p.flush();
  });
  shape('after refused topologies', p, 0.5, -0.5);
  p.setTopology('strip');

  // The ray test takes the triangles the topology draws: none from lines, and from a strip
  // the second triangle too.
  p.setTopology(Topology.LineList);
  p.addIndex(0);
  p.create();
  shape('lines', p, 0.5, -0.5);
  vertex(p, 4, 4);
  p.setIndex(3, 3);
  p.setTopology(Topology.TriangleStrip);
  p.create();
  shape('strip', p, 3, -3);
  p.setTopology(Topology.TriangleList);
  shape('list', p, 3, -3);

  p.setBillboarding('yes');
  p.setBillboarding(true);
  p.clearVertices();
  show('cleared vertices', [p.numVertices(), p.numIndices()]);
  p.create();

  // Spawned before its first create, a polygon warns at every draw and shows nothing.
  target = new RenderTarget('world');
  empty = new Polygon();
  empty.spawn('world');
  camera = new Camera(CameraType.Orthographic);
};

var target, empty, camera;
var frames = 0;
Game.Draw = function () { Game.render(camera, target); };
Game.Update = function () {
  if (++frames == 3) Game.quit();
};
