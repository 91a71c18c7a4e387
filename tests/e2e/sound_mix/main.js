// Two groups at different volumes play at once and are heard together; stopping one leaves the
// other playing.
require('timeline');
ContentManager.load('sound', 'tone300.wav');
ContentManager.load('sound', 'tone500.wav');
SoundSystem.addChannelGroup('low');
SoundSystem.addChannelGroup('high');
SoundSystem.setChannelGroupVolume('high', 0.5);
runTimeline([
  [200, 'play', function () {
    SoundSystem.play('tone300.wav', 'low', true);
    SoundSystem.play('tone500.wav', 'high', true);
  }],
  [700, 'stop-low', function () { SoundSystem.stop('low'); }],
  [1100, 'stop-high', function () { SoundSystem.stop('high'); }],
  [1500, 'end', function () {}],
]);
