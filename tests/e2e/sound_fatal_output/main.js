// No audio output to open: the sound system cannot start, and says why before it stops.
Log.info('main.js ran');
Game.Initialise = function () { Log.info('Initialise called'); };
