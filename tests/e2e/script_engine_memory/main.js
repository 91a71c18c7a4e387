// Engine memory that V8's heap does not hold, grown by a script without end: a polygon's vertex
// list, then widgets. Each loop is stopped as a loop that fills the heap is, what it grew goes
// with the garbage, and the game goes on.
var frames = 0;
function vertex(polygon, i) { polygon.addVertex(i, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1); }
Game.Initialise = function () { Log.info('ready'); };
Game.Update = function () {
  frames++;
  if (frames == 1) {
    var polygon = new Polygon();
    for (var i = 0; i < 8000000; i++) vertex(polygon, i);
    Log.info('the polygon loop ended with ' + polygon.numVertices() + ' vertices');
  }
  if (frames == 2) {
    var widgets = [];
    for (var i = 0; i < 4000000; i++) widgets.push(new Widget());
    Log.info('the widget loop ended with ' + widgets.length + ' widgets');
  }
  if (frames == 3) {
    var after = new Polygon();
    for (var k = 0; k < 100000; k++) vertex(after, k);
    var more = [];
    for (var k = 0; k < 1000; k++) more.push(new Widget());
    Log.info('the frame after the stops grew ' + after.numVertices() + ' vertices and ' + more.length + ' widgets');
  }
  if (frames == 4) Game.quit();
};
Game.Shutdown = function () { Log.info('Shutdown called'); };
