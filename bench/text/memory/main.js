// Memory of a text: builds a string of letters and digits in lines of 100, at least 100,000
// of them (so that the script's own memory is the same in the runs up to that length), and
// sets its first bench_chars characters (line feeds not counted) on one text element in
// Initialise, then quits before the first frame; no text element at all for 0. run.py
// --memory runs it and reads the process's peak resident size.
var chars = Number(CVar.get('bench_chars'));
var built = Math.max(chars, 100000);
var text = null;

Game.Initialise = function () {
  // Letters and digits only, so that nothing reads as markup.
  var alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
  var line = '';
  for (var i = 0; i < 100; i++) line += alphabet.charAt((i * 7) % alphabet.length);
  var lines = [];
  for (var left = built; left > 0; left -= 100) lines.push(left >= 100 ? line : line.substring(0, left));
  var whole = lines.join('\n');
  if (chars > 0) {
    text = new Text();
    // Each full line is 100 characters and a line feed.
    text.setText(whole.substring(0, chars + Math.floor((chars - 1) / 100)));
  }
  Log.info('bench memory text ' + chars + ' characters of ' + whole.length + ' width ' +
           (text ? text.metrics().w : 0));
  Game.quit();
};
