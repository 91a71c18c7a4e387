// Every reader of the game's files given what it must not read: a named pipe (which would block
// the game), a link to /dev/zero (read until memory runs out) and a path that climbs out of the
// game directory. Each is refused with its line and the game goes on; the driver makes the
// pipes, the links and the files beside the game. An absolute path names the game's own file.
var kinds = [
  ['texture', 'png'], ['shader', 'fx'], ['model', 'fbx'], ['sound', 'wav'], ['effect', 'json'],
  ['material', 'json'], ['vantle', 'json'], ['anim', 'json']
];
kinds.forEach(function (kind) {
  ['pipe', 'zero'].forEach(function (name) {
    ContentManager.load(kind[0], name + '_' + kind[0] + '.' + kind[1]);
  });
  var outside = kind[0] == 'effect' || kind[0] == 'material' || kind[0] == 'vantle' || kind[0] == 'anim'
      ? 'ok_' + kind[0] + '.json' : 'ok.' + kind[1];
  ContentManager.load(kind[0], 'shaders/../../hostile_paths_outside/' + outside);
});

['texture', 'png', 'shader', 'fx', 'model', 'fbx', 'sound', 'wav'].forEach(function (kind, i, list) {
  if (i % 2 == 0) ContentManager.load(kind, '/ok.' + list[i + 1]);
});
ContentManager.load('anim', '/ok_anim.json');
ContentManager.load('vantle', '/ok_vantle.json');

['pipe', 'zero', '../hostile_paths_outside/ok', '/ok'].forEach(function (name) { require(name); });

['pipe.txt', 'zero.txt', '../hostile_paths_outside/ok.txt', '/ok.txt'].forEach(function (path) {
  Log.info('read ' + path + ': ' + IO.read(path));
});
IO.write('pipe.txt', 'into a pipe');
IO.write('zero.txt', 'into a device');

var text = new Text();
['pipe.ttf', 'zero.ttf', '../hostile_paths_outside/ok.ttf', '/fonts/arial.ttf'].forEach(function (path) {
  text.setFont(path);
  Log.info('font after ' + path + ': ' + text.font());
  text.setText('[font=' + path + ']marked[/font] text');
  Log.info('markup with ' + path + ' drawn');
});

// An include by a path from the game directory's root reads the game's own file.
ContentManager.load('shader', 'shaders/game_root.fx');
['pipe', 'zero', 'outside', 'system'].forEach(function (name) {
  ContentManager.load('shader', 'shaders/include_' + name + '.fx');
});

Game.Update = function () {
  Game.quit();
};
