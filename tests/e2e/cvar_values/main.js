// Console variables from the command line, read and registered by the script.
function show(name) { var v = CVar.get(name); Log.info(name + ': ' + typeof v + ' ' + v); }
['reload', 'width', 'name', 'ratio', 'word'].forEach(show);
CVar.register('lives', 3);
CVar.register('lives', 'many');
CVar.register('flag', {});
show('lives');
Log.info('exists ' + CVar.exists('lives') + ' ' + CVar.exists('nothing'));
CVar.get('nothing');
CVar.log();
Game.Update = function () { Game.quit(); };
