// An element and its animation are linked one to one: re-linking moves the animation (the
// element that held it no longer advances it), a second animation detaches the first, and an
// element or animation whose script object is collected leaves nothing pointing at it while
// the rest go on drawing, stopping and seeking.
var camera;
var target;
var frames = 0;
var steps = [];
var kept = {};

function widget(spawned) {
  var w = new Widget();
  w.setScale(10, 10);
  if (spawned) w.spawn('screen');
  return w;
}

function animation() {
  var a = new SpriteAnimation('slow.json', 'strip.png');
  a.setSpeed(1);
  a.play();
  return a;
}

// Each frame of slow.json is held for about 1000 s: an animation that is drawn shows the frame
// it was set to from its next draw on, one that is not keeps the frame it had.
function advanced(a) {
  var before = a.currentFrame();
  a.setFrame(before == 2 ? 1 : 2);
  return function () { return a.currentFrame() != before; };
}

// Each step runs on a frame of its own, some frames after the one before.
function later(n, f) { for (var i = 0; i < n; i++) steps.push(null); steps.push(f); }

Game.Initialise = function () {
  ContentManager.load('texture', 'strip.png');
  ContentManager.load('anim', 'slow.json');
  camera = new Camera();
  target = new RenderTarget('screen');

  var shown = widget(true);
  var hidden = widget(false);
  var a = animation();
  var b = animation();
  var test;
  later(0, function () { shown.setAnimation(a); hidden.setAnimation(b); });
  later(2, function () { test = advanced(a); });
  later(2, function () { Log.info('drawn element advances its animation ' + test()); });
  // a moves to the hidden element: the shown one no longer advances it.
  later(0, function () { hidden.setAnimation(a); test = advanced(a); });
  later(2, function () { Log.info('moved animation still advanced ' + test()); });
  // The hidden element let b go when it took a; the shown element takes b, and advances it.
  later(0, function () { shown.setAnimation(b); test = [advanced(a), advanced(b)]; });
  later(2, function () { Log.info('new animation advanced ' + test[1]() + ', moved one ' + test[0]()); });
  // a goes back to the shown element, taking it from b, which now drives nothing.
  later(0, function () { shown.setAnimation(a); test = [advanced(a), advanced(b)]; });
  later(2, function () { Log.info('taken back ' + test[0]() + ', left ' + test[1]()); });

  // Collected partners: an animation whose element goes, an element whose animation goes,
  // and many re-linked pairs dropped at once.
  later(0, function () {
    var gone = widget(true);
    kept.orphan = animation();
    gone.setAnimation(kept.orphan);
    kept.widow = widget(true);
    kept.widow.setAnimation(animation());
    var elements = [], animations = [];
    for (var i = 0; i < 40; i++) { elements.push(widget(i % 2 == 0)); animations.push(animation()); }
    for (var round = 0; round < 3; round++) {
      for (var j = 0; j < 40; j++) elements[(j * 7 + round) % 40].setAnimation(animations[j]);
    }
    kept.half = animations.filter(function (x, k) { return k % 2 == 0; });
    kept.otherHalf = elements.filter(function (x, k) { return k % 2 == 1; });
  });
  later(2, function () { Game.cleanUp(); });
  later(5, function () {
    kept.orphan.stop();
    kept.orphan.setFrame(1);
    kept.orphan.play();
    kept.half.forEach(function (x) { x.stop(); x.setFrame(2); });
    kept.otherHalf.forEach(function (w) { w.setAnimation(animation()); });
    Game.cleanUp();
  });
  later(5, function () { kept = {}; Game.cleanUp(); });
  later(5, function () { Log.info('collected partners left nothing behind'); Game.quit(); });
};

Game.Update = function (dt) {
  var step = steps[frames++];
  if (step) step();
};

Game.Draw = function (dt) { Game.render(camera, target); };
Game.FixedUpdate = function (index, step) {};
Game.Shutdown = function () {};
Game.OnReload = function (path) {};
