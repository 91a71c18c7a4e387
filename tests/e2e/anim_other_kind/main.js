// A sprite animation given paths that hold content of the other kind (a texture for the anim, an
// anim for the texture) gets nothing and says nothing, and it stays inert while its widget is
// drawn; a path that is not loaded at all still logs the content manager's error.
var camera, target;
var inert = [];
var right;
var frames = 0;
var moved = false, stirred = false;

function widget(animation) {
  var w = new Widget();
  w.setScale(10, 10);
  w.spawn('screen');
  w.setAnimation(animation);
  animation.play();
  return animation;
}

Game.Initialise = function () {
  ContentManager.load('texture', 'strip.png');
  ContentManager.load('anim', 'three.json');
  camera = new Camera();
  target = new RenderTarget('screen');
  Log.info('other kinds');
  inert.push(widget(new SpriteAnimation('strip.png', 'three.json')));
  inert.push(widget(new SpriteAnimation('three.json', 'three.json')));
  inert.push(widget(new SpriteAnimation('strip.png', 'strip.png')));
  Log.info('made');
  new SpriteAnimation('unloaded.json', 'strip.png');
  right = widget(new SpriteAnimation('three.json', 'strip.png'));
  right.setSpeed(1000);
};

// Until the right kinds have shown a frame other than the first (at 1000 frames a second, soon).
Game.Update = function () {
  frames++;
  if (right.currentFrame() != 0) moved = true;
  inert.forEach(function (a) { if (a.currentFrame() != 0) stirred = true; });
  if (frames < 30 || (!moved && frames < 600)) return;
  Log.info('after ' + (frames < 600 ? 'some' : 'all 600') + ' frames: the other kinds ' +
           (stirred ? 'moved' : 'stayed on frame 0') + ', the right kinds ' + (moved ? 'moved' : 'did not move'));
  Game.quit();
};

Game.Draw = function () { Game.render(camera, target); };
