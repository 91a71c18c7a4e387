// A game whose every file is read-only (a packaged game, a read-only mount): it starts, its
// scripts and content are read, and IO reads its files; only writing over them is refused.
require('lib');
Log.info('library ' + libraryLoaded);
ContentManager.load('vantle', 'level.json');
Log.info('level text ' + JSON.stringify(IO.read('levels/one.txt')));
Log.info('level exists ' + IO.exists('levels/one.txt'));
IO.write('levels/one.txt', 'overwritten');

var frames = 0;
Game.Update = function () {
  if (++frames == 3) Game.quit();
};
