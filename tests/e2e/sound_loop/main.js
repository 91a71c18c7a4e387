// A looping play goes on past its length until its group stops, even after a one-shot play of
// the same sound has set that sound's mode back to loop off; the one-shot does not loop.
require('timeline');
ContentManager.load('sound', 'tone300.wav');
SoundSystem.addChannelGroup('music');
SoundSystem.addChannelGroup('once');
// Quieter, so that the two plays of one tone can never cancel out.
SoundSystem.setChannelGroupVolume('once', 0.5);
runTimeline([
  [200, 'loop', function () { SoundSystem.play('tone300.wav', 'music', true); }],
  [600, 'once', function () { SoundSystem.play('tone300.wav', 'once', 'yes'); }],
  [1700, 'stop', function () { SoundSystem.stop('music'); }],
  [2200, 'end', function () {}],
]);
