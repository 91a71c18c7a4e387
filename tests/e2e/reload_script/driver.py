"""Saves new versions of main.js and its required file while the engine runs, one a broken save."""

import os

# Version 2 replaces the callbacks; its required file is not run again.
MAIN_V2 = """require('util');
Log.info('main v2 ran, util runs ' + utilRuns);
var updates = 0;
Game.Update = function () {
  if (++updates == 1) {
    Log.info('v2 Update');
  }
  if (Date.now() > deadline) {
    Log.error('gave up waiting for the driver');
    Game.quit();
  }
};
Game.OnReload = function (path) {
  Log.info('v2 OnReload ' + path + ', util runs ' + utilRuns);
};
"""

UTIL_V2 = """var utilRuns = utilRuns + 1;
Log.info('util v2 ran');
"""

MAIN_V3 = """Log.info('main v3 ran');
Game.OnReload = function (path) {
  Log.info('v3 OnReload ' + path);
  Game.quit();
};
"""


def write(ctx, name, text):
    with open(os.path.join(ctx.game, name), "w") as f:
        f.write(text)


def drive(ctx):
    at = ctx.wait_for("$ ready")
    write(ctx, "main.js", MAIN_V2)
    at = ctx.wait_for("v2 OnReload main.js", after=at)
    at = ctx.wait_for("v2 Update", after=at)
    write(ctx, "util.js", UTIL_V2)
    at = ctx.wait_for("v2 OnReload util.js", after=at)
    # A save that stops half-way: the error is logged, the old callbacks stay, and the next
    # save is picked up.
    write(ctx, "main.js", MAIN_V3[: len(MAIN_V3) // 2])
    at = ctx.wait_for("v2 OnReload main.js", after=at)
    write(ctx, "main.js", MAIN_V3)
