// An engine warning that comes at every draw (the target's technique is missing from its
// post-processing effect) and a script error thrown every frame: each is written once, then
// counted. The driver then saves a version that mends both; the counts of both come before
// the lines of that reload, and nothing is counted after it.
var version = 1;
var frames = 0;
var camera, target;
Game.Initialise = function () {
  camera = new Camera();
  target = new RenderTarget('scene');
  target.setTechnique('Diffuse_typo');
  Log.info('ready');
};
Game.Update = function () { undefined.frames++; };
Game.Draw = function () { Game.render(camera, target); };
Game.Shutdown = function () { Log.info('Shutdown called'); };
