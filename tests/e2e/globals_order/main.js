// The engine's globals appear in their fixed order, and scripts' own globals come after them.
var expected = ['require', 'assert', 'Game', 'Log', 'CVar', 'Key', 'Keyboard', 'MouseButton',
  'MousePosition', 'Mouse', 'ContentManager', 'IO', 'RenderSettings', 'Lighting', 'Uniform',
  'Window', 'SoundSystem', 'MouseArea', 'RenderTarget', 'CameraType', 'CameraTransformation',
  'Camera', 'LightType', 'Light', 'Quad', 'Terrain', 'Model', 'Widget', 'Billboard',
  'TextAlignment', 'Text', 'Topology', 'Polygon', 'SpriteAnimation'];
var keys = Object.keys(this).filter(function (k) { return k != 'expected'; });
var engine = keys.filter(function (k) { return expected.indexOf(k) >= 0; });
var ordered = expected.filter(function (k) { return engine.indexOf(k) >= 0; });
Log.info('order ' + (engine.join() == ordered.join() ? 'ok' : 'wrong: ' + engine.join()));
Log.info('engine names first ' + (keys.slice(0, engine.length).join() == engine.join()));
var named = ['Game', 'Log', 'CVar', 'Keyboard', 'Mouse', 'ContentManager', 'IO', 'Window',
  'SoundSystem', 'RenderSettings', 'Lighting', 'Uniform'].filter(function (k) { return this[k]; }, this);
Log.info('toString ' + named.every(function (k) { return String(this[k]) == k; }, this));
Game.Update = function () { Game.quit(); };
