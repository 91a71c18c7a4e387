// The first load of a file that is no sound ends the engine with the reason logged first.
ContentManager.load('sound', 'broken.wav');
Log.info('still running');
