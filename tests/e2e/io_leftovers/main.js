// What a killed save left behind is neither listed nor found, a folder of a save's aside name
// does not block the save, and a directory that cannot be made says why.
Log.info('listing ' + JSON.stringify(IO.filesInDirectory('save')));
Log.info('leftover exists ' + IO.exists('save/slot.txt.saving'));
Log.info('slot ' + IO.read('save/slot.txt'));
IO.write('save/other.txt', 'other');
Log.info('other ' + IO.read('save/other.txt'));
IO.write('save/mine.saving', 'hidden if it were written');
IO.createDirectory('missing/sub');
IO.createDirectory('notafolder/sub');
IO.createDirectory('notafolder');
IO.createDirectory('save/made');
Log.info('made ' + IO.directoryExists('save/made'));

Game.Update = function () {
  Game.quit();
};
