// A game without fonts/arial.ttf stops at start-up: the default font is required.
Log.info('never printed');
