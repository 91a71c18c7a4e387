// require runs a file once per name; a cycle stops instead of recursing.
require('util');
require('util');
require('lib/cycle_a');
Log.info('util runs ' + utilRuns + ', cycle runs ' + cycleRuns);
require(5);
Game.Update = function () { Game.quit(); };
