// A vantle loads its list through the manager, nested vantles first, and unloads it with itself.
ContentManager.load('vantle', 'level.json');
ContentManager.load('vantle', 'other.json');
Log.info('unloading level');
ContentManager.unload('vantle', 'level.json');
Log.info('unloaded level');
// The shared vantle went with the first vantle that listed it, so these load again.
ContentManager.load('vantle', 'shared.json');
ContentManager.load('vantle', 'rooms.json');
ContentManager.unload('vantle', 'other.json');
Log.info('unloaded other');

Game.Update = function () {
  Game.quit();
};
