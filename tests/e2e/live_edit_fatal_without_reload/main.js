// Without hot reload a markup error stays the fatal stop it always was, after the first frame
// too: the game ends at once, its Shutdown does not run.
var text;
var frames = 0;
Game.Initialise = function () {
  text = new Text();
  text.setText('score 12');
};
Game.Update = function () {
  if (++frames == 3) text.setText('[color=ff0000]x');
  if (frames == 10) Game.quit();
};
Game.Shutdown = function () { Log.info('Shutdown ran'); };
