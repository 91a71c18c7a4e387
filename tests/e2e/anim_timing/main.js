// Frame durations follow the waits and the speed: each frame the script works out, from the
// frame times it was given, which frame the last draw should have chosen and compares it with
// the animation's, and it measures how long each frame was shown. Then a negative speed
// becomes 0 and holds frame 0, and a frame index out of range warns.
var camera;
var target;
var checkers = [];
var seconds = 0;
var step = 0;

// The moments a position is this close to a frame's end are not compared: the engine sums in
// single precision, the script in double.
var SLACK = 0.002;

function Checker(name, path, waits, speed) {
  this.name = name;
  this.widget = new Widget();
  this.widget.setScale(50, 50);
  this.widget.spawn('screen');
  this.animation = new SpriteAnimation(path, 'strip.png');
  if (speed !== undefined) this.animation.setSpeed(speed);
  this.widget.setAnimation(this.animation);
  this.animation.play();
  this.speed = this.animation.speed();
  this.ends = [];
  var end = 0;
  for (var i = 0; i < waits.length; i++) {
    end += (1 + waits[i]) / this.speed;
    this.ends.push(end);
  }
  this.durations = this.ends.map(function (e, i) { return i == 0 ? e : e - this.ends[i - 1]; }, this);
  this.position = 0;   // where the next draw chooses its frame
  this.drawn = null;   // where the last draw chose it, and for how long it was then shown
  this.heldFor = 0;
  this.gap = 0;
  this.checked = 0;
  this.wrong = [];
  this.runs = [];      // [frame, seconds shown without a break]
  this.longest = 0;    // the longest frame time, once start-up is over
  this.draws = 0;
}

Checker.prototype.frameAt = function (p) {
  for (var k = 0; k < this.ends.length; k++) if (p < this.ends[k]) return k;
  return this.ends.length - 1;
};

Checker.prototype.nearEnd = function (p) {
  return Math.abs(p) < SLACK || this.ends.some(function (e) { return Math.abs(p - e) < SLACK; });
};

// After a draw: the frame it chose, against the frame of the position it was at.
Checker.prototype.check = function () {
  if (this.drawn === null) return;
  var shown = this.animation.currentFrame();
  if (!this.nearEnd(this.drawn)) {
    this.checked++;
    var expected = this.frameAt(this.drawn);
    if (shown != expected && this.wrong.length < 5) this.wrong.push(this.drawn.toFixed(4) + ': ' + shown + ' not ' + expected);
  }
  if (this.draws <= 10) return;
  var last = this.runs[this.runs.length - 1];
  // After a slow frame that moved on by the rest of a cycle, the same frame is shown again
  // without having been shown all along: the run breaks there (-1 is no frame).
  var cycle = this.ends[this.ends.length - 1];
  if (last && last[0] == shown && this.gap >= cycle - this.durations[shown]) {
    this.runs.push([-1, 0]);
    last = null;
  }
  if (last && last[0] == shown) last[1] += this.heldFor;
  else this.runs.push([shown, this.heldFor]);
};

// Before a draw of dt: the position moves on by dt after the frame is chosen.
Checker.prototype.draw = function (dt) {
  // How far the position moved since the draw before.
  this.gap = this.heldFor;
  this.drawn = this.position;
  this.heldFor = dt;
  if (++this.draws > 10) this.longest = Math.max(this.longest, dt);
  this.position += dt;
  if (this.position >= this.ends[this.ends.length - 1]) this.position %= this.ends[this.ends.length - 1];
};

// The runs that lie between the frame before and the frame after theirs: on a slow frame a short
// frame can be passed over, and its neighbours' runs then say nothing of their durations.
Checker.prototype.wholeRuns = function () {
  var n = this.ends.length;
  var runs = this.runs;
  return runs.filter(function (run, i) {
    return i > 0 && i < runs.length - 1 && runs[i - 1][0] == (run[0] + n - 1) % n && runs[i + 1][0] == (run[0] + 1) % n;
  });
};

Checker.prototype.enough = function () {
  var shown = this.wholeRuns().map(function (run) { return run[0]; });
  return this.ends.every(function (e, k) { return shown.filter(function (f) { return f == k; }).length >= 2; });
};

Checker.prototype.report = function () {
  Log.info(this.name + ': ' + (this.checked >= 30 && this.wrong.length == 0 ? 'frames ok' :
      'checked ' + this.checked + ', wrong ' + this.wrong.join('; ')));
  // A whole run of a frame lasts its duration, to within one frame time.
  var bad = [];
  var whole = this.wholeRuns();
  for (var i = 0; i < whole.length; i++) {
    var want = this.durations[whole[i][0]];
    if (Math.abs(whole[i][1] - want) > this.longest + SLACK) bad.push(whole[i][0] + ' for ' + whole[i][1].toFixed(3));
  }
  Log.info(this.name + ': ' + (this.enough() && bad.length == 0 ?
      'durations ' + this.durations.map(function (d) { return d.toFixed(3); }).join(' ') + ' s' :
      'whole runs ' + whole.length + ', off ' + bad.join('; ')));
};

Game.Initialise = function () {
  ContentManager.load('texture', 'strip.png');
  ContentManager.load('anim', 'three.json');
  ContentManager.load('anim', 'nowait.json');
  camera = new Camera();
  target = new RenderTarget('screen');
  checkers.push(new Checker('waits 0, 1, 0 at speed 10', 'three.json', [0, 1, 0], 10));
  checkers.push(new Checker('no waits at the default speed', 'nowait.json', [0, 0, 0]));
  Log.info('default speed ' + checkers[1].speed);
};

Game.Update = function (dt) {
  if (step == 0) {
    checkers.forEach(function (c) { c.check(); });
    // Until both have been checked often enough and every frame of both has been seen whole a
    // few times, however many seconds a busy machine takes; only a machine too slow to show a
    // frame of a fifteenth of a second gives up.
    if (checkers.every(function (c) { return c.checked >= 30 && c.enough(); }) || seconds > 75) {
      checkers.forEach(function (c) { c.report(); });
      checkers[0].animation.setSpeed(-3);
      step = 1;
    }
  } else if (step == 1) {
    Log.info('speed after a negative speed ' + checkers[0].animation.speed());
    step = 2;
  } else if (step < 6) {
    step++;
  } else if (step == 6) {
    Log.info('frame at speed 0: ' + checkers[0].animation.currentFrame());
    checkers[0].animation.setFrame(7);
    step = 7;
  } else {
    Game.quit();
  }
};

Game.Draw = function (dt) {
  seconds += dt;
  if (step == 0) checkers.forEach(function (c) { c.draw(dt); });
  Game.render(camera, target);
};
