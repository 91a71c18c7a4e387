// Two SIGTERMs back to back as soon as the engine has written its first line, long before
// the window or the script: the quit waits for the first frame, and Shutdown makes its save.
Game.Initialise = function () { Log.info('ready'); };
Game.Update = function () { if (Game.time() > 30) Log.info('timed out'), Game.quit(); };
Game.Shutdown = function () { IO.write('save.txt', 'saved'), Log.info('Shutdown saved'); };
