// A nested vantle loaded and unloaded every frame for thousands of frames, with the file watch
// taking the additions and removals: memory stays flat and nothing leaks at exit.
var frames = 0;
var total = 3000;

Game.Update = function () {
  ++frames;
  ContentManager.load('vantle', 'outer.json');
  ContentManager.unload('vantle', 'outer.json');
  if (frames % 500 == 0) {
    Log.info('frame ' + frames);
  }
  if (frames == total) {
    Game.quit();
  }
};
