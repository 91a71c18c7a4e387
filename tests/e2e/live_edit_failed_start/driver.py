"""Mends the start that did not compile: the reload runs Game.Initialise once, and Update then
finds the state it made; a later reload does not run it again."""
from saving import save

# Update works on what Initialise made: without Initialise it would throw every frame.
MENDED = """var state;
var version = %d;
Game.Initialise = function () {
  state = {frames: 0};
  Log.info('initialised');
};
Game.Update = function () {
  if (++state.frames == 3) Log.info('updating, version ' + version);
};
Game.OnReload = function (path) {
  Log.info('OnReload ' + path + ', version ' + version + ', frames counted ' + (state.frames > 0));
  if (version == 3) Game.quit();
};
"""


def drive(ctx):
    at = ctx.wait_for("! Could not find callback 'Game.OnReload'")
    save("%s/main.js" % ctx.game, MENDED % 2)
    at = ctx.wait_for("$ updating, version 2\n", after=at)
    save("%s/main.js" % ctx.game, MENDED % 3)
