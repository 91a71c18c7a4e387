// A callback replaced without a reload: the engine keeps calling the function it bound, however
// often the collector runs, until a script's reload binds the new one; the reload of a file that
// is no script binds nothing. The old function is referred to by nothing but the engine once it
// is replaced.
var frames = 0;
var reassigned = false;
var collections = 0;
var oldRuns = 0;
var newRuns = 0;
var flagReloaded = false;
var runsAfterFlag = 0;
ContentManager.watch('flag.txt');
require('more');

Game.Initialise = function () { Log.info('ready'); };
Game.Update = function () {
  if (++frames == 3) {
    Game.Update = function () {
      if (++newRuns == 1) Log.info('the new Update runs after the reload');
      if (newRuns == 3) Game.quit();
    };
    reassigned = true;
    return;
  }
  if (collections == 3) {
    ++oldRuns;
    if (oldRuns == 5) Log.info('the old Update ran 5 times after full collections');
  }
  if (flagReloaded && ++runsAfterFlag == 3) Log.info('the old Update runs on after flag.txt was reloaded');
};
// Collections from another callback, while the old Update is not on the stack.
Game.Draw = function () {
  if (reassigned && collections < 3) {
    Game.cleanUp();
    if (++collections == 3) Log.info('collected 3 times');
  }
};
Game.OnReload = function (path) {
  Log.info('OnReload ' + path);
  if (path == 'flag.txt') flagReloaded = true;
};
Game.Shutdown = function () { Log.info('Shutdown, the old Update ran ' + (oldRuns >= 5 ? 'on' : oldRuns + ' times')); };
