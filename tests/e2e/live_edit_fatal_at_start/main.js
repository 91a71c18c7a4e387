// With hot reload on, start-up still stops at a fatal error: before the first frame there is no
// game yet to keep, and what the start left half done would only fail later.
var text;
Game.Initialise = function () {
  text = new Text();
  text.setText('[color=ff0000]x');
};
Game.Update = function () { Game.quit(); };
Game.Shutdown = function () { Log.info('Shutdown ran'); };
