// The texture named by the console variable "image": a path that is no readable image file,
// or an image that does not decode, stops the engine with the texture's fatal assertion
// naming the path; a well-formed image loads and the game goes on.
ContentManager.load('texture', CVar.get('image'));
Log.info('still running');
Game.Update = function () { Game.quit(); };
