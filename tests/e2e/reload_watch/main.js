// Watched custom files and vantles under hot reload. In each round the script holds the frame
// until the driver has changed its files, so all of a round's changes meet one poll.
ContentManager.watch('b.txt');
ContentManager.watch('a.txt');
ContentManager.load('vantle', 'level.json');
ContentManager.load('vantle', 'gone.json');

var deadline = Date.now() + 25000;
var round = 0;
var waiting = true;

function holdUntil(file) {
  Log.info('holding for ' + file);
  while (!IO.exists(file)) {
    if (Date.now() > deadline) {
      Log.error('gave up waiting for ' + file);
      Game.quit();
      return;
    }
  }
}

Game.Update = function () {
  if (waiting) {
    waiting = false;
    holdUntil('go' + (++round) + '.txt');
  }
};

Game.OnReload = function (path) {
  Log.info('OnReload ' + path);
  if (path == 'a.txt' && round == 1) {
    // Changes to the watch made during the poll wait until it is over.
    ContentManager.unload('vantle', 'gone.json');
    ContentManager.load('vantle', 'late.json');
  }
  if (path == 'level.json' && round == 1) {
    waiting = true;
  }
  if (path == 'late.json') {
    Game.quit();
  }
};
