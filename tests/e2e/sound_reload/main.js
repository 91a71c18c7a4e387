// A sound file rewritten while it loops: first caught half written (the sound loaded before
// plays on), then complete (plays after the reload use the new file).
ContentManager.load('sound', 'tone.wav');
SoundSystem.addChannelGroup('music');
SoundSystem.play('tone.wav', 'music', true);
Log.info('playing');

var deadline = Date.now() + 20000;
var quitAt = -1;
var reloads = 0;

Game.Update = function () {
  var now = Date.now();
  if (now > deadline) {
    Log.error('gave up waiting for the reloads');
    Game.quit();
  } else if (quitAt >= 0 && now >= quitAt) {
    Game.quit();
  }
};

Game.OnReload = function (path) {
  Log.info('reload ' + (++reloads) + ' ' + path);
  if (reloads == 2) {
    SoundSystem.play('tone.wav', 'music', true);
    quitAt = Date.now() + 500;
  }
};
