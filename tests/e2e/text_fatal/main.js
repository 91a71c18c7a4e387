// A text that stops the engine: the markup errors and a missing bold face, each with its
// fatal text. The command line's "-text N" picks the case (the driver runs them all).
var cases = [
  function (t) { t.setText('a[u]x[/u]'); },
  function (t) { t.setText('[b]x'); },
  function (t) { t.setText('[b]x[/ b]'); },
  // The italic face has no bold file beside it: fonts/ariali.ttfb.
  function (t) { t.setFont('fonts/ariali.ttf'); t.setText('[b]x[/b]'); },
];

Game.Initialise = function () {
  var t = new Text();
  cases[CVar.get('text')](t);
  Log.info('never printed');
};
Game.Update = function (dt) { Game.quit(); };
