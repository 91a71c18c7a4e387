// Replaced while the game runs by a version whose Update fills a list without end.
var version = 1;
Game.Initialise = function () { Log.info('ready'); };
Game.Update = function () {};
Game.Shutdown = function () { Log.info('Shutdown called'); };
