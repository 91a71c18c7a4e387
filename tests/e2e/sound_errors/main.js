// Calls that cannot play log their messages and are not heard; only the last play is.
require('timeline');
ContentManager.load('sound', 'tone300.wav');
ContentManager.load('sound', 'tone500.wav');
SoundSystem.addChannelGroup('fx');
SoundSystem.addChannelGroup('fx');
runTimeline([
  [100, 'missing', function () {
    SoundSystem.play('tone300.wav', 'nope');
    SoundSystem.play('never.wav', 'nope');
    SoundSystem.play('tone300.wav');
    SoundSystem.pause('nope');
    SoundSystem.resume('nope');
    SoundSystem.stop('nope');
    Log.info('paused nope ' + SoundSystem.isPaused('nope'));
    SoundSystem.setChannelGroupVolume('nope', 0.5);
  }],
  [200, 'unload', function () {
    ContentManager.unload('sound', 'tone300.wav');
    SoundSystem.play('tone300.wav', 'fx', true);
  }],
  [300, 'unloaded', function () { SoundSystem.play('tone300.wav', 'fx', true); }],
  [400, 'heard', function () { SoundSystem.play('tone500.wav', 'fx'); }],
  [1000, 'end', function () {}],
]);
