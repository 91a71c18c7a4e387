// The phases a screen-reading case steps through. Each phase's function sets the scene up;
// "phase N" is logged on the third frame after, once the picture has settled, and the next
// phase starts when the driver has left the file stepN; after the last phase the game quits.
// A case still running after a minute logs "timed out" and quits.
function PhaseStepper(phases) {
  this.phases = phases;
  this.phase = 0;
  this.frames = 0;
}

PhaseStepper.prototype.enter = function (next) {
  this.phase = next;
  this.frames = 0;
  this.phases[next]();
};

PhaseStepper.prototype.update = function () {
  this.frames++;
  if (this.frames == 3) Log.info('phase ' + this.phase);
  if (this.frames > 3 && IO.exists('step' + this.phase)) {
    if (this.phases[this.phase + 1] === undefined) Game.quit();
    else this.enter(this.phase + 1);
  }
  if (Game.time() > 60) {
    Log.info('timed out');
    Game.quit();
  }
};

// Makes the stepper the game's update, with draw as its draw and nothing to do on the other
// callbacks. Called when the script runs (the engine takes its callbacks before Initialise);
// Initialise then enters phase 1.
PhaseStepper.prototype.play = function (draw) {
  var stepper = this;
  Game.Update = function (dt) { stepper.update(); };
  Game.Draw = function (dt) { draw(); };
  Game.FixedUpdate = function (index, step) {};
  Game.Shutdown = function () {};
  Game.OnReload = function (path) {};
};

// Phases 1, 2, ... that each show one case of the table in turn.
function CasePhases(cases, show) {
  var phases = {};
  cases.forEach(function (c, i) { phases[i + 1] = function () { show(c); }; });
  return phases;
}

// A target of the given name set up for lighting: its depth cleared, its lighting on, and the
// two further targets the lit shader writes its normals and ambient colours into, kept on it.
function LitTarget(name) {
  var target = new RenderTarget(name);
  target.setClearDepth(true);
  target.setLightingEnabled(true);
  target.normals = new RenderTarget(name + ' normals');
  target.ambient = new RenderTarget(name + ' ambient');
  target.addMultiTarget(target.normals);
  target.addMultiTarget(target.ambient);
  return target;
}
