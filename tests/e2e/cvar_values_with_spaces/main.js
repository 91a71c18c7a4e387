// Run from a game folder whose path holds a space, with a value that holds one: each argument is
// taken whole.
var dir = CVar.get('src_directory');
Log.info('greeting: ' + CVar.get('greeting'));
Log.info('game folder ends with: ' + dir.slice(dir.lastIndexOf('/') + 1));
Game.Initialise = function () {
  IO.write('save.txt', 'saved');
  Log.info('read back: ' + IO.read('save.txt'));
};
Game.Update = function () { Game.quit(); };
