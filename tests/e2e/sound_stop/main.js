// Stopping a group silences every sound playing in it, looping ones included, and the group
// plays again afterwards.
require('timeline');
ContentManager.load('sound', 'tone300.wav');
ContentManager.load('sound', 'tone500.wav');
SoundSystem.addChannelGroup('fx');
runTimeline([
  [200, 'play', function () {
    SoundSystem.play('tone300.wav', 'fx', true);
    SoundSystem.play('tone500.wav', 'fx', true);
  }],
  [650, 'stop', function () { SoundSystem.stop('fx'); }],
  [900, 'again', function () { SoundSystem.play('tone300.wav', 'fx'); }],
  [1500, 'end', function () {}],
]);
