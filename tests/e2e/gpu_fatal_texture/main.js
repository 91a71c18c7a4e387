// An image file that cannot be loaded stops the engine, naming the path it was loaded by.
ContentManager.load('texture', 'textures/missing.png');
Log.info('still running');
