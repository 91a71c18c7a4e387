// A lone UTF-16 surrogate in a text is one replacement character: text() gives one U+FFFD for
// it and the layout draws one glyph, as wide as the text '\uFFFD'; a surrogate pair stays the
// character it makes.
var text = new Text();

function units(s) {
  var out = [];
  for (var i = 0; i < s.length; i++) out.push(s.charCodeAt(i).toString(16));
  return s.length + ' [' + out.join(' ') + ']';
}

function show(label, s) {
  text.setText(s);
  Log.info(label + ' ' + units(text.text()));
}

show('high', '\uD800');
show('low', '\uDFFF');
show('two highs', '\uD800\uDBFF');
show('between letters', 'a\uDC00b');
show('pair reversed', '\uDE00\uD83D');
show('pair', '\uD83D\uDE00');

text.setText('\uFFFD');
var one = text.metrics().w;
text.setText('\uD800');
Log.info('a lone surrogate is one glyph wide ' + (text.metrics().w == one));
text.setText('\uFFFD\uFFFD');
var two = text.metrics().w;
text.setText('\uD800\uDBFF');
Log.info('two lone surrogates are two glyphs wide ' + (text.metrics().w == two) + ' ' + (two > one));
Log.info('logged \uD800 alone');

Game.Initialise = function () {};
Game.Update = function () { Game.quit(); };
Game.Draw = function () {};
Game.FixedUpdate = function () {};
Game.Shutdown = function () {};
Game.OnReload = function () {};
