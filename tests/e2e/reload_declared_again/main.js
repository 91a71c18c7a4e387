// Version 1; the driver saves versions that declare a top-level let, declare it again, declare
// a var's name with let, and then assign the let without declaring it.
var speed = 1;
Game.Update = function () {};
Game.Initialise = function () { Log.info('ready'); };
Game.OnReload = function (path) { Log.info('v1 OnReload, speed ' + speed); };
