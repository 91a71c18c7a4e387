Log.info('the game\'s own script ran');
