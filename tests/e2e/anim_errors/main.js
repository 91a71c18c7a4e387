// Anim files that cannot be used log their messages and take their defaults; animations made
// with wrong arguments or content are inert; lengths that cannot wrap (no frames, waits that
// cancel the durations out, infinite or NaN speeds, an endless wait) and numbers beyond an
// int32 keep the game running.
var camera;
var target;
var playing = [];
var frames = 0;

function show(anim, speed) {
  var widget = new Widget();
  widget.setScale(10, 10);
  widget.spawn('screen');
  var animation = new SpriteAnimation(anim, 'strip.png');
  if (speed !== undefined) animation.setSpeed(speed);
  widget.setAnimation(animation);
  animation.play();
  playing.push({name: anim + (speed === undefined ? '' : ' at ' + speed), widget: widget, animation: animation});
  return animation;
}

Game.Initialise = function () {
  ContentManager.load('texture', 'strip.png');
  ['absent.json', 'broken.json', 'object.json', 'fields.json', 'empty.json', 'cancelling.json',
   'huge.json', 'three.json'].forEach(function (path) { ContentManager.load('anim', path); });
  camera = new Camera();
  target = new RenderTarget('screen');

  Log.info('constructors');
  var wrong = [new SpriteAnimation(5, 'strip.png'), new SpriteAnimation('three.json'),
               new SpriteAnimation('unloaded.json', 'strip.png'), new SpriteAnimation('strip.png', 'three.json')];
  wrong.forEach(function (a) { a.play(); a.setFrame(1); a.stop(); });
  Log.info('toString ' + String(wrong[0]) + ', playing ' + wrong[0].isPlaying());
  var widget = new Widget();
  widget.spawn('screen');
  widget.setAnimation(wrong[2]);
  wrong[2].play();

  Log.info('functions');
  var a = show('three.json');
  a.setFrame('one');
  a.setSpeed('fast');
  a.setFrame(3e9);
  a.setFrame(-3e9);
  a.setFrame(NaN);
  Log.info('speed ' + a.speed() + ', playing ' + a.isPlaying());
  a.pause();
  Log.info('paused, playing ' + a.isPlaying());
  a.play();

  show('absent.json');
  show('broken.json');
  show('object.json');
  show('fields.json');
  show('empty.json');
  show('cancelling.json');
  show('huge.json');
  show('three.json', Infinity);
  show('three.json', NaN);
  show('three.json', -Infinity);
};

Game.Update = function (dt) {
  if (++frames == 100) {
    playing.forEach(function (p) { Log.info(p.name + ': frame ' + p.animation.currentFrame()); });
    Game.quit();
  }
};

Game.Draw = function (dt) { Game.render(camera, target); };
