// A font file saved over while the game runs, first with another font, then with a shorter
// file: texts that need glyphs not drawn before are drawn from the font as it was loaded.
var camera;
var target;
var title;
var step = 0;

Game.Initialise = function () {
  camera = new Camera();
  target = new RenderTarget('screen');
  title = new Text();
  title.setFont('fonts/title.ttf');
  title.setText('Title');
  title.spawn('screen');
};

Game.Update = function () {
  if (step == 0) {
    step = 1;
    Log.info('title shown');
  } else if (step == 1 && IO.exists('swapped.txt')) {
    step = 2;
    // None of these is in the set every font draws at the start.
    title.setText('\u00DF\u20AC\u00A9 swapped \u00C6\u00D8');
    Log.info('drawn after the swap');
  } else if (step == 2 && IO.exists('shortened.txt')) {
    step = 3;
    title.setText('\u00BF\u00A1 \u00C5\u00C7\u00D1 shortened');
    Log.info('drawn after the shortening');
    Game.quit();
  }
};
Game.Draw = function () { Game.render(camera, target); };
