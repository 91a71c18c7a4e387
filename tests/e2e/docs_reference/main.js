// Lists every global the engine registers with the functions on it or on its prototype, for the
// check that the scripting reference in docs/ names each of them.
(function (global) {
  function functionsOf(object) {
    return Object.getOwnPropertyNames(object).filter(function (name) {
      return name !== 'toString' && name !== 'constructor' && typeof object[name] === 'function';
    });
  }
  Object.keys(global).forEach(function (name) {
    var value = global[name];
    var entry = {name: name};
    if (typeof value === 'function') {
      var prototype = value.prototype;
      var constructed = prototype && Object.getOwnPropertyNames(prototype).indexOf('toString') >= 0;
      entry.kind = constructed ? 'constructor' : 'function';
      entry.functions = constructed ? functionsOf(prototype) : [];
    } else if (value !== null && typeof value === 'object') {
      entry.functions = functionsOf(value).filter(function (f) {
        // The game's own callbacks live on Game too.
        return name !== 'Game' || /^[a-z]/.test(f);
      });
      entry.kind = entry.functions.length || typeof value.toString === 'function' &&
          Object.getOwnPropertyNames(value).indexOf('toString') >= 0 ? 'object' : 'enumeration';
    } else {
      return;
    }
    Log.info('api ' + JSON.stringify(entry));
  });
})(this);
Game.Update = function () { Game.quit(); };
