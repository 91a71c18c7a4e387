// Game.Initialise is misspelt: the missing-callback line names the near miss. The callbacks the
// game leaves out are reported at start and not again after each reload; one that a reload
// takes away is reported then.
var version = 1;
var updates = 0;
Game.Intialise = function () { Log.info('never called'); };
Game.Update = function () {
  if (++updates == 3) Log.info('running version ' + version);
};
Game.Draw = function () {};
Game.fixedupdate = function () {};
