var cycleRuns = (typeof cycleRuns === 'undefined' ? 0 : cycleRuns) + 1;
require('lib/cycle_b');
