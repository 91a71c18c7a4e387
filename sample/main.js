// The sample game: edit this file while the engine runs and it reloads.
Game.Initialise = function () {
  Log.info('Sample game started');
};

Game.Update = function (dt) {};
Game.FixedUpdate = function (index, step) {};
Game.Draw = function (dt) {};
Game.Shutdown = function () {
  Log.info('Sample game stopped');
};
Game.OnReload = function (path) {
  Log.info('Reloaded ' + path);
};
