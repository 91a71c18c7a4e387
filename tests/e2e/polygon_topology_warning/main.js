// A topology that Topology does not list is warned of when it is set, and still stored: create
// then refuses it by its number. The four listed ones are set without a word.
Game.Initialise = function () {
  var p = new Polygon();
  [[0, 0], [1, 0], [0, 1]].forEach(function (xy, i) {
    p.addVertex(xy[0], xy[1], 0, 1, 1, 1, 1, 0, 0, 0, 0, 1);
    p.addIndex(i);
  });
  Log.info('listed');
  [Topology.TriangleStrip, Topology.TriangleList, Topology.LineList, Topology.LineStrip].forEach(function (t) {
    p.setTopology(t);
  });
  Log.info('unlisted');
  [7, 1, 0, -1, NaN].forEach(function (t) { p.setTopology(t); });
  p.create();
  p.setTopology(Topology.TriangleList);
  p.create();
  Log.info('created ' + JSON.stringify(p.bounds()));
  Game.quit();
};

Game.Update = function () {};
