// One play of a 0.3 s sound: heard for exactly its length, then silence to the end.
require('timeline');
ContentManager.load('sound', 'tone300.wav');
SoundSystem.addChannelGroup('fx');
Log.info('paused ' + SoundSystem.isPaused('fx'));
runTimeline([
  [200, 'play', function () { SoundSystem.play('tone300.wav', 'fx'); }],
  [1000, 'end', function () {}],
]);
