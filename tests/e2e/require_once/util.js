var utilRuns = (typeof utilRuns === 'undefined' ? 0 : utilRuns) + 1;
