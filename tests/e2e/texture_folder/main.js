// A folder loaded as a texture is reported as a folder, not as a missing file, in the texture's
// fatal assertion.
ContentManager.load('texture', 'textures/folder');
Log.info('still running');
Game.Update = function () { Game.quit(); };
