// Two texts that each need more than half the atlas take turns in it and go on; one text whose
// glyphs need more than the whole atlas stops the game, naming its font and size.
var FIXED = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789' +
            '.,-=+\\/()*&^@#!_><?%~:;"\'' +
            '\u00E1\u00E0\u00E8\u00E9\u0060\u00EB\u00E4\u00FC\u00F9\u00FA\u00EF\u00EC' +
            '\u00ED\u00EE\u00E2\u00EA\u00FB\u00E3\u00F1\u00F6\u00F3\u00F2\u00F4\u00F5';
function sized(size) { return '[size=' + size + ']' + FIXED + '[/size]'; }

var first = new Text();
first.setText(sized(250));
var second = new Text();
second.setText(sized(251));
first.setText(sized(250) + ' again');
Log.info('two texts of more than half the atlas each went on: ' + first.metrics().w + ' ' + second.metrics().w);
var third = new Text();
third.setText(sized(256) + sized(255));
Log.info('never printed');
