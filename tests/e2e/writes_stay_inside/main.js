// Every file the engine writes or makes stays inside the game directory, whatever links the
// game folder holds (one unpacked from an archive can hold any): a link that leads out refuses
// the save with its name, a link that stays inside is followed, a save's leftover that is now a
// link is replaced, never written through, and reads still follow links wherever they lead.
Game.Initialise = function () {
  Log.info('shared ' + IO.read('outdir/shared.txt'));
  IO.write('outdir/x.txt', 'escaped');
  IO.createDirectory('outdir/made');
  IO.write('up/escaped.txt', 'escaped');
  IO.write('victim_link.txt', 'escaped');
  IO.write('save/slot.txt', 'saved inside');
  IO.write('inner/a.txt', 'through a link inside');
  IO.write('absinner/b.txt', 'through an absolute link inside');
  IO.write('alias.txt', 'new text');
  IO.createDirectory('inner/made');
  var terrain = new Terrain();
  terrain.saveTexture('maps/link');
  terrain.saveTexture('outdir/painted');
  Game.quit();
};

Game.Update = function () {};
