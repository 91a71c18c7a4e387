// Heights and the queries between world space and the grid, on a plain terrain and on one that
// is scaled, turned and moved; sizes that cannot be built are refused and the grid is kept.
function show(label, value) {
  Log.info(label + ' ' + (typeof value == 'number' ? value.toFixed(3) : JSON.stringify(value)));
}

// Numbers and the x, y and z of a point to three places.
function rounded(v) {
  if (typeof v == 'number') return Math.round(v * 1000) / 1000;
  return {x: rounded(v.x), y: rounded(v.y), z: rounded(v.z)};
}

// One cell whose two triangles lie in different planes: x + 4z over the first, 3x + 2z over
// the second, so a height from the wrong triangle shows.
function cell(terrain) {
  terrain.setHeight(0, 0, 0);
  terrain.setHeight(1, 0, 1);
  terrain.setHeight(0, 1, 2);
  terrain.setHeight(1, 1, 5);
}

Game.Initialise = function () {
  var t = new Terrain();
  show('new', [String(t), t.width(), t.height()]);
  t.setHeight(3, 4, 2);
  show('height 3 4', t.getHeight(3, 4));
  // A column past the width is nobody's vertex, not the next row's first one.
  t.setHeight(256, 0, 7);
  show('past width', [t.getHeight(256, 0), t.getHeight(0, 1), t.getHeight(0, 256), t.getHeight(-1, 0),
    t.getHeight(NaN, 0)]);
  show('index 10.7 3.2', t.worldToIndex(10.7, 3.2));
  show('index -0.5 3', t.worldToIndex(-0.5, 3));
  show('index outside', t.worldToIndex(256, 300));
  t.setHeight(10, 3, 1.5);
  show('world 10 3', t.indexToWorld(10, 3));
  show('nearest 2.8 5.1', t.nearestVertices(2.8, 5.1));
  show('nearest 2.2 5.9', t.nearestVertices(2.2, 5.9));
  // Just before the first column: the cell before it, of which only its far column is on the grid.
  show('nearest -0.5 3.2', t.nearestVertices(-0.5, 3.2));
  show('nearest far', [t.nearestVertices(1e30, 0), t.nearestVertices(NaN, 2), t.nearestVertices(-1.5, 2)]);

  t.create(4, 4);
  show('created', [t.width(), t.height(), t.getHeight(3, 4)]);
  cell(t);
  show('bilinear first', t.getBilinearHeight(0.75, 0.25));
  show('bilinear second', t.getBilinearHeight(0.25, 0.75));
  show('bilinear near diagonal', t.getBilinearHeight(0.75, 0.9));
  t.setHeight(1, 3, 1);
  t.setHeight(2, 3, 3);
  show('bilinear last row', t.getBilinearHeight(1.5, 3));
  show('bilinear beyond', t.getBilinearHeight(10, 10));

  // Scaled by 2 and moved to (10, 0, 20): the cell's diagonal runs from (10, 20) to (12, 22), so
  // (11.5, 21.8) lies beside the second triangle, though within one unit of world x of the first.
  t.setScale(2, 2, 2);
  t.setTranslation(10, 0, 20);
  show('scaled nearest', t.nearestVertices(11.5, 21.8));
  show('scaled bilinear', t.getBilinearHeight(11.5, 21.8));
  // Scaled by 2, a quarter turn about y, moved to (10, 0, 20): local (x, z) is at world
  // (10 + 2z, 20 - 2x).
  t.setScale(2, 2, 2);
  t.setRotation(0, Math.PI / 2, 0);
  t.setTranslation(10, 0, 20);
  show('turned index', t.worldToIndex(11.8, 18.5));
  show('turned nearest', t.nearestVertices(11.8, 18.5));
  show('turned bilinear', t.getBilinearHeight(11.8, 18.5));
  show('turned first', t.getBilinearHeight(10.5, 18.5));
  show('turned world', t.indexToWorld(1, 1));
  // Without an inverse there is no local point: nothing is near.
  t.setScale(0, 0, 0);
  show('flat', [t.nearestVertices(10, 20), t.worldToIndex(10, 20), t.getBilinearHeight(10, 20)]);
  t.setRotation(0, 0, 0);

  // Lifted 3 and scaled 2 upwards: the surface is drawn at 3 plus twice the height, which is
  // where a ray straight down meets it and what the queries give; with invert-Y on, heights
  // rise towards lower y.
  t.setScale(1, 2, 1);
  t.setTranslation(0, 3, 0);
  t.flush();
  var down = t.rayIntersection(0.75, 100, 0.25, 0, -1, 0);
  show('lifted', [t.getBilinearHeight(0.75, 0.25), 100 - down, t.indexToWorld(1, 1)].map(rounded));
  RenderSettings.setInvertY(true);
  down = t.rayIntersection(0.75, -100, 0.25, 0, 1, 0);
  show('lifted, invert-Y', [t.getBilinearHeight(0.75, 0.25), down - 100, t.indexToWorld(1, 1)].map(rounded));
  RenderSettings.setInvertY(false);
  t.setScale(1, 1, 1);
  t.setTranslation(0, 0, 0);

  // Refused sizes keep the grid and its heights.
  [[1, 5], [5, 1], [NaN, 4], [-3, 4], [Infinity, 2], [100000, 100000], [30000, 30000]].forEach(function (size) {
    t.create(size[0], size[1]);
  });
  show('kept', [t.width(), t.height(), t.getHeight(1, 1)]);
  t.create(3, 2);
  show('recreated', [t.width(), t.height(), t.getHeight(1, 1), t.getBilinearHeight(1.5, 0.5)]);
  // The drawn mesh (here its bounds) follows the heights on flush, and on setTextureTiling too.
  t.setHeight(1, 1, 4);
  var before = t.bounds().extents.y;
  t.setTextureTiling(2, 2);
  var tiled = t.bounds().extents.y;
  t.setHeight(2, 1, -4);
  var unflushed = t.bounds().extents.y;
  t.flush();
  show('uploads', [before, tiled, unflushed, t.bounds().extents.y]);
  t.create('a', 2);
  Game.quit();
};

Game.Update = function () {};
