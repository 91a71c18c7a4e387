require('lib/cycle_a');
