// The same error thrown every frame for two and a half seconds, warnings and an engine error
// from the same places every frame: each is written once in full, then counted. After a quiet
// second and a half the error comes once more and is written in full again.
var frames = 0;
var thrown = 0;
var stage = 'flood';
var quiet_since = 0;
var quad;

function throwing() {
  if (stage == 'flood') {
    if (Game.time() < 2.5) return true;
    stage = 'quiet';
    quiet_since = Game.time();
    Log.info('flood over after ' + thrown + ' throws in ' + frames + ' frames');
    return false;
  }
  if (stage == 'quiet' && Game.time() - quiet_since > 1.5) {
    stage = 'again';
    return true;
  }
  if (stage == 'again') Game.quit();
  return false;
}

Game.Initialise = function () { quad = new Quad(); };
Game.Update = function () {
  frames++;
  if (throwing()) {
    thrown++;
    undefined.frames++;
  }
};
Game.Draw = function () {
  if (stage != 'flood') return;
  quad.spawn('Scene');
  // Twice in one frame: both are written the first time, both counted after.
  for (var i = 0; i < 2; i++) quad.setScale('big', 1, 1);
  Game.render(undefined, undefined);   // what a failed start leaves a Draw to render
};
Game.Shutdown = function () { Log.info('thrown ' + thrown + ' times'); };
