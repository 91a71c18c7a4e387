// Group volumes: plays of one sound, one after another, on a group at full volume and on one
// whose volume changes between plays (NaN is refused, values outside 0 to 1 are clamped).
require('timeline');
ContentManager.load('sound', 'tone300.wav');
SoundSystem.addChannelGroup('full');
SoundSystem.addChannelGroup('varied');
function play(volume) {
  if (volume !== undefined) {
    SoundSystem.setChannelGroupVolume('varied', volume);
  }
  SoundSystem.play('tone300.wav', 'varied');
}
runTimeline([
  [200, 'full', function () { SoundSystem.play('tone300.wav', 'full'); }],
  [700, 'half', function () { play(0.5); }],
  [1200, 'nan', function () { play(NaN); }],
  [1700, 'high', function () { play(1.5); }],
  [2200, 'low', function () { play(-0.25); }],
  [2700, 'bounds', function () {
    SoundSystem.setChannelGroupVolume('varied', 1);
    SoundSystem.setChannelGroupVolume('varied', 0);
    SoundSystem.setChannelGroupVolume('varied', 0.25);
    SoundSystem.setChannelGroupVolume('varied');
    play();
  }],
  [3200, 'end', function () {}],
]);
