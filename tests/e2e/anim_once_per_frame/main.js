// An animation moves on once a frame however often its element is drawn in it. The same anim at
// the same speed plays on a widget (drawn once a frame), on a text with a shadow (drawn twice:
// shadow, then text) and on a quad that two cameras draw; after 120 frames all three are on the
// frame that the game's own clock gives.
var SPEED = 30;
var FRAMES = 120;
var screen, world, front, side;
var animations = {};
var frames = 0;
var seconds = 0;
var shownAt = 0;

function animate(name, element) {
  var animation = new SpriteAnimation('long.json', 'strip.png');
  animation.setSpeed(SPEED);
  element.setAnimation(animation);
  animation.play();
  animations[name] = animation;
}

Game.Initialise = function () {
  ContentManager.load('texture', 'strip.png');
  ContentManager.load('anim', 'long.json');
  front = new Camera(CameraType.Orthographic);
  side = new Camera(CameraType.Orthographic);
  screen = new RenderTarget('screen');
  world = new RenderTarget('world');

  var widget = new Widget();
  widget.setScale(20, 20);
  widget.spawn('screen');
  animate('widget', widget);

  var text = new Text();
  text.setText('shadowed');
  text.setShadowOffset(2, 2);
  text.spawn('screen');
  animate('shadowed text', text);

  var quad = new Quad();
  quad.setScale(20, 20);
  quad.spawn('world');
  animate('quad of two cameras', quad);
};

Game.Update = function () {
  if (++frames <= FRAMES) return;
  var clock = Math.floor(shownAt * SPEED);
  var shown = Object.keys(animations).map(function (name) { return name + ' ' + animations[name].currentFrame(); });
  var alike = Object.keys(animations).every(function (name) {
    return Math.abs(animations[name].currentFrame() - clock) <= 1 &&
        animations[name].currentFrame() == animations.widget.currentFrame();
  });
  Log.info(alike ? 'one step a frame: the widget, the shadowed text and the quad of two cameras are on the clock\'s frame'
                 : 'steps differ after ' + FRAMES + ' frames: ' + shown.join(', ') + ', the clock ' + clock);
  Game.quit();
};

Game.Draw = function (dt) {
  // The frame a draw shows is chosen before the position moves on by the frame's time.
  shownAt = seconds;
  seconds += dt;
  Game.render(front, screen);
  Game.render(front, world);
  Game.render(side, world);
};
