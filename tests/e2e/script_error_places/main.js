// Errors whose stack says nothing of where they are (a syntax error, a thrown string) name
// their script, line and column, in main.js and in required files alike; an error whose stack
// names its frames is left as V8 wrote it.
require('lib/broken');
require('lib/thrower');
Log.info('after the requires ' + (typeof beforeTheError));
var frames = 0;
Game.Update = function (dt) {
  frames++;
  if (frames == 2) throw 'boom in update';
  if (frames == 3) throw new Error('with its own stack');
  if (frames == 4) Game.quit();
};
Game.Draw = function (dt) {};
Game.FixedUpdate = function (index, step) {};
Game.Initialise = function () {};
Game.Shutdown = function () {};
Game.OnReload = function (path) {};
// A string thrown at the top level of main.js itself, after its callbacks are set.
throw 'boom in main';
