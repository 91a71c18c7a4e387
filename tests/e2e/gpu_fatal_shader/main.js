// A shader file that cannot be read at all stops the engine, naming the path it was loaded by.
ContentManager.load('shader', 'shaders/missing.fx');
Log.info('still running');
