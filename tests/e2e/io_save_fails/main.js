// Saves that cannot be written whole (the engine may write no file past 64 KB here, as on a
// full disk): the save before stays as it was and the failure is logged as one.
function text(size, letter) {
  var line = new Array(64).join(letter) + '\n';
  return new Array(Math.ceil(size / line.length) + 1).join(line).substring(0, size);
}

IO.createDirectory('save');
IO.write('save/slot.txt', text(40000, 'a'));
var first = IO.read('save/slot.txt');
Log.info('first save read back: ' + (first === text(40000, 'a')));
IO.write('save/slot.txt', text(100000, 'b'));
Log.info('after the failed save: ' + (IO.read('save/slot.txt') === first));
Log.info('listing ' + JSON.stringify(IO.filesInDirectory('save')));
// A new file too large for the disk leaves nothing behind.
IO.write('save/other.txt', text(70000, 'c'));
Log.info('new file exists ' + IO.exists('save/other.txt'));
Game.Update = function () {
  Game.quit();
};
