// The content manager's messages for loads, unloads, wrong types and watches.
ContentManager.load('vantle', 'list.json');
ContentManager.load('vantle', 'list.json');
ContentManager.load('texture', 'list.json');
ContentManager.load('vantle', './list.json');
ContentManager.load('bogus', 'thing.dat');
ContentManager.load(5, 'list.json');
ContentManager.load('vantle');
ContentManager.unload('texture', 'list.json');
ContentManager.unload('texture', 'missing.png');
ContentManager.unload('texture', 'main.js');
ContentManager.unload('vantle', 'nothing.json');
ContentManager.unload('bogus', 'list.json');
ContentManager.unload('vantle', 'list.json');
ContentManager.unload('vantle', './list.json');
ContentManager.load('vantle', 'list.json');
ContentManager.watch();
ContentManager.watch('absent.txt');
ContentManager.watch('notes.txt');
Log.info('top level done');

Game.Update = function () {
  Game.quit();
};
