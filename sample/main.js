// The sample game: a sky and three spinning orbs in the world, a ring of stars and a ball with
// two moons in the interface, all drawn into one render target that reaches the window through
// a post-processing shader (effects/shimmer.fx).
//
// Run it with `bash scripts/run.sh`: hot reload is on, so saving this file rebuilds the scene
// with your changes (try the numbers in `settings`), and saving a texture or the shader shows
// it at once. The arrow keys move the ball.
//
// `-frames 120` on the command line makes the game quit by itself after that many frames (the
// end-to-end tests run it that way).

// Change these while the game runs.
var settings = {
  stars: 12,           // how many stars circle the middle
  starRadius: 170,     // how far from the middle, in pixels
  starSpeed: 0.6,      // radians per second
  ballSpeed: 200,      // pixels per second while an arrow key is held
  orbSpin: 1.5,        // radians per second
};

// Made once; a reload keeps them.
var camera;
var target;

// Remade by build() at start and after every reload of this file.
var scene;
var frame = 0;
var quitAfter = CVar.exists('frames') ? CVar.get('frames') : 0;

// A world quad centred on (x, y): world y points up the window while invert-Y is off.
function orb(x, y, size, r, g, b) {
  var quad = new Quad();
  quad.setTechnique('Diffuse');     // unlit: the texture and blend colour as they are
  quad.setDiffuseMap('textures/ball.png');
  quad.setOffset(0.5, 0.5);         // turn about the middle of the square
  quad.setTranslation(x, y, 1);
  quad.setScale(size, size);
  quad.setBlend(r, g, b);
  quad.spawn('scene');
  return quad;
}

// A widget centred on (x, y), in pixels from the middle of the window, y pointing down.
function sprite(parent, x, y, size, r, g, b) {
  var widget = parent ? new Widget(parent) : new Widget();
  widget.setDiffuseMap('textures/ball.png');
  widget.setOffset(0.5, 0.5);
  widget.setTranslation(x, y);
  widget.setScale(size, size);
  widget.setBlend(r, g, b);
  widget.spawn('scene');
  return widget;
}

function build() {
  if (!target) {
    camera = new Camera(CameraType.Orthographic);
    target = new RenderTarget('scene');
    target.setPostProcessing('effects/shimmer.json');
  }
  // Whatever the last build spawned leaves the target.
  target.clear();
  scene = {stars: [], moons: []};

  // The sky fills the 640 x 480 picture, behind everything (lowest z is drawn first).
  scene.sky = new Quad();
  scene.sky.setTechnique('Diffuse');
  scene.sky.setDiffuseMap('textures/sky.png');
  scene.sky.setTranslation(-320, 240, 0);
  scene.sky.setScale(640, 480);
  scene.sky.spawn('scene');

  scene.orbs = [orb(-200, 120, 90, 1, 0.5, 0.3), orb(210, -140, 130, 0.4, 0.8, 1), orb(0, 0, 60, 0.7, 1, 0.5)];

  for (var i = 0; i < settings.stars; i++) {
    scene.stars.push(sprite(null, 0, 0, 20, 1, 1, 0.6 + 0.4 * (i % 2)));
  }

  // The moons are children of the ball: their translation is in the ball's own units, so they
  // follow it wherever it goes and grow with it.
  scene.ball = sprite(null, 0, 120, 48, 1, 0.85, 0.2);
  scene.moons.push(sprite(scene.ball, 0, 0, 0.35, 0.6, 0.9, 1));
  scene.moons.push(sprite(scene.ball, 0, 0, 0.25, 1, 0.5, 0.8));
}

Game.Initialise = function () {
  ContentManager.load('texture', 'textures/ball.png');
  ContentManager.load('texture', 'textures/sky.png');
  ContentManager.load('shader', 'effects/shimmer.fx');
  ContentManager.load('effect', 'effects/shimmer.json');
  build();
  Log.info('Sample game started: the arrow keys move the ball, and main.js reloads when saved');
};

Game.Update = function (dt) {
  var time = Game.time();

  scene.orbs.forEach(function (quad, i) {
    quad.rotateBy(0, 0, settings.orbSpin * dt * (i % 2 ? -1 : 1));
  });

  // The stars circle the middle and fade in and out one after another.
  scene.stars.forEach(function (star, i) {
    var angle = time * settings.starSpeed + i * 2 * Math.PI / scene.stars.length;
    star.setTranslation(Math.cos(angle) * settings.starRadius, Math.sin(angle) * settings.starRadius * 0.6);
    star.setAlpha(0.6 + 0.4 * Math.sin(time * 3 + i));
  });

  var ball = scene.ball.translation();
  var step = settings.ballSpeed * dt;
  if (Keyboard.isDown(Key.Left)) ball.x -= step;
  if (Keyboard.isDown(Key.Right)) ball.x += step;
  if (Keyboard.isDown(Key.Up)) ball.y -= step;
  if (Keyboard.isDown(Key.Down)) ball.y += step;
  scene.ball.setTranslation(Math.max(-300, Math.min(300, ball.x)), Math.max(-220, Math.min(220, ball.y)));
  scene.moons.forEach(function (moon, i) {
    var angle = time * (2 + i) + i * Math.PI;
    moon.setTranslation(Math.cos(angle) * (0.8 + 0.3 * i), Math.sin(angle) * (0.8 + 0.3 * i));
  });

  frame++;
  if (quitAfter > 0 && frame == quitAfter) {
    Log.info('Sample game ran ' + frame + ' frames');
    Game.quit();
  }
};

Game.FixedUpdate = function (index, step) {};

Game.Draw = function (dt) {
  Game.render(camera, target);
};

Game.Shutdown = function () {
  Log.info('Sample game stopped');
};

Game.OnReload = function (path) {
  // Content reloads in place by itself; a new script needs the scene built again.
  if (/\.js$/.test(path)) build();
  Log.info('Reloaded ' + path);
};
