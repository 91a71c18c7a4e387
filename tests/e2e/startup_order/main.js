// Start-up and shutdown in their order, with a script that defines every callback.
Log.info('top level of main.js');
var updates = 0;
Game.Initialise = function () { Log.info('Initialise called'); };
Game.Update = function (dt) {
  updates++;
  if (updates == 3) Game.quit();
};
Game.Draw = function (dt) { if (updates >= 3) Log.info('Draw after quit'); };
Game.FixedUpdate = function (index, step) {};
Game.OnReload = function (path) {};
Game.Shutdown = function () { Log.info('Shutdown called'); };
