// The script object "IO": CRLF on disk, LF in scripts, existence tests, directories, listings.
// The driver makes ro.txt read-only, writes levels/crlf.txt and a file beside the game
// directory, then creates go.txt.
function show(label, value) {
  Log.info(label + ' = ' + JSON.stringify(value) + ' (' + typeof value + ')');
}

var deadline = Date.now() + 20000;

function run() {
  IO.createDirectory('out');
  IO.write('out/lines.txt', 'one\ntwo\n\nlast');
  show('read back', IO.read('out/lines.txt'));
  show('crlf file', IO.read('levels/crlf.txt'));
  IO.write('out/empty.txt', '');
  show('empty', IO.read('out/empty.txt'));

  show('missing', IO.read('missing.txt'));
  show('no path', IO.read());
  show('exists file', IO.exists('out/lines.txt'));
  show('exists missing', IO.exists('missing.txt'));
  show('exists directory', IO.exists('levels'));
  show('exists no path', IO.exists(7));
  show('directory of directory', IO.directoryExists('levels'));
  show('directory of file', IO.directoryExists('out/lines.txt'));
  show('directory no path', IO.directoryExists());

  IO.createDirectory('levels');
  IO.createDirectory('deep/er/still');
  show('missing parent created', IO.directoryExists('deep/er/still'));
  IO.createDirectory(3);

  show('listing', IO.filesInDirectory('levels'));
  show('listing of missing', IO.filesInDirectory('nowhere'));
  show('listing no path', IO.filesInDirectory());

  IO.write('nowhere/x.txt', 'x');
  IO.write('out/partial.txt');
  show('write result', IO.write('out/result.txt', 'r'));
  show('read only', IO.read('ro.txt'));
  show('exists read only', IO.exists('ro.txt'));
  IO.write('ro.txt', 'overwritten');

  // Paths that climb out of the game directory are refused; ".." that stays inside is fine.
  show('inside by dots', IO.read('levels/../out/result.txt'));
  show('outside read', IO.read('../outside.txt'));
  IO.write('levels/../../escape.txt', 'x');
  show('outside exists', IO.exists('../outside.txt'));
  show('outside directory', IO.directoryExists('out/../..'));
  IO.createDirectory('../made');
  show('outside listing', IO.filesInDirectory('..'));
}

Game.Update = function () {
  if (IO.exists('go.txt')) {
    run();
    Game.quit();
  } else if (Date.now() > deadline) {
    Log.error('no go.txt');
    Game.quit();
  }
};
