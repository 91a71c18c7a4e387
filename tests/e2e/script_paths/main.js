// Paths that script functions hand to the file calls. One holding a NUL character is refused by
// every function that takes a path, with a line naming the function, and nothing is read or
// written; the file calls would have ended the path at the NUL. One that starts with "/" is
// taken inside the game directory like any other, and a warning says where.
function show(label, value) {
  Log.info(label + ' = ' + JSON.stringify(value));
}

Game.Initialise = function () {
  ContentManager.load('texture', 'brush.tga');
  ContentManager.load('texture', 'grass.tga');
  var terrain = new Terrain();
  terrain.brushTexture('brush.tga', 'grass.tga', 64, 128, 16);
  var text = new Text();

  // Every function that takes a path, in the order the absolute paths need: the folder is made
  // before the file is written into it, and the file before it is read.
  var calls = [
    ['IO.createDirectory', function (p) { return IO.createDirectory(p); }, 'made\u0000x', '/abs_inside'],
    ['IO.directoryExists', function (p) { return IO.directoryExists(p); }, 'maps\u0000x', '/abs_inside'],
    ['IO.write', function (p) { return IO.write(p, 'x'); }, 'a\u0000b.txt', '/abs_inside/io.txt'],
    ['IO.read', function (p) { return IO.read(p); }, 'maps/one.txt\u0000x', '/abs_inside/io.txt'],
    ['IO.exists', function (p) { return IO.exists(p); }, 'maps/one.txt\u0000x', '/abs_inside/io.txt'],
    ['IO.filesInDirectory', function (p) { return IO.filesInDirectory(p); }, 'maps\u0000x', '/abs_inside'],
    ['Terrain.saveTexture', function (p) { return terrain.saveTexture(p); }, 'sub/a\u0000b', '/abs_inside/paint'],
    ['Terrain.loadTexture', function (p) { return terrain.loadTexture(p); }, 'maps/old\u0000x', '/abs_inside/paint'],
    ['ContentManager.load', function (p) { return ContentManager.load('texture', p); }, 'grass.tga\u0000x',
     '/grass.tga'],
    ['ContentManager.unload', function (p) { return ContentManager.unload('texture', p); }, 'grass.tga\u0000x',
     '/grass.tga'],
    ['ContentManager.watch', function (p) { return ContentManager.watch(p); }, 'maps/one.txt\u0000x',
     '/abs_inside/io.txt'],
    ['Text.setFont', function (p) { text.setFont(p); return text.font(); }, 'fonts/arial.ttf\u0000x',
     '/fonts/arial.ttf'],
  ];
  calls.forEach(function (call) { show(call[0] + ' with a NUL', call[1](call[2])); });
  calls.forEach(function (call) { show(call[0] + ' absolute', call[1](call[3])); });
  // require adds ".js": cut at the NUL, it would have run the file "lib".
  require('lib\u0000x');
  Log.info('require with a NUL returned');
  // A folder outside the game directory that exists is no folder inside it.
  terrain.saveTexture('/var/tmp/abs');
  Log.info('still running');
  Game.quit();
};

Game.Update = function () {};
