// A vantle's error messages: unreadable, unparsable and non-array files, and bad items, which
// are skipped one by one while the rest of the list still loads.
['missing.json', 'broken.json', 'object.json', 'items.json', 'self.json', 'ring_a.json']
    .forEach(function (path) {
      ContentManager.load('vantle', path);
    });
// Each was still entered as loaded.
['missing.json', 'broken.json', 'object.json', 'items.json', 'self.json', 'ring_a.json']
    .forEach(function (path) {
      ContentManager.load('vantle', path);
    });
Log.info('unloading');
ContentManager.unload('vantle', 'items.json');
ContentManager.unload('vantle', 'ring_b.json');
ContentManager.unload('vantle', 'ring_a.json');
ContentManager.unload('vantle', 'self.json');
Log.info('done');

Game.Update = function () {
  Game.quit();
};
