// An exception in Update is thrown every frame while FixedUpdate and Draw still run; the log
// writes it once and then counts its repeats.
var frames = 0, draws = 0, fixed = 0;
Game.setFixedStep(100000);
Game.Update = function (dt) {
  frames++;
  if (frames > 5) { Game.quit(); return; }
  missingFunction();
};
Game.FixedUpdate = function (index, step) { fixed++; };
Game.Draw = function (dt) { draws++; };
Game.Shutdown = function () { Log.info('draws ' + draws + ' fixed>0 ' + (fixed > 0)); };
// Callbacks of the wrong kind are reported when bound.
Game.OnReload = 5;
