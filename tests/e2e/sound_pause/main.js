// Pausing a group holds its sound where it was and resuming goes on from there; a sound
// started into a paused group waits at its start until the group resumes.
require('timeline');
ContentManager.load('sound', 'ramp.wav');
ContentManager.load('sound', 'tone500.wav');
SoundSystem.addChannelGroup('music');
SoundSystem.addChannelGroup('held');
SoundSystem.pause('held');
function report(group) {
  Log.info('paused ' + group + ' ' + SoundSystem.isPaused(group));
}
runTimeline([
  [200, 'play', function () {
    SoundSystem.play('ramp.wav', 'music');
    SoundSystem.play('tone500.wav', 'held');
  }],
  [350, 'pause', function () { SoundSystem.pause('music'); report('music'); }],
  [750, 'resume', function () { SoundSystem.resume('music'); report('music'); report('held'); }],
  [1300, 'release', function () { SoundSystem.resume('held'); report('held'); }],
  [1900, 'end', function () {}],
]);
