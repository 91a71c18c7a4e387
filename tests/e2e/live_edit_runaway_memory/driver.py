"""Saves a version of main.js whose Update fills a list until the heap is full."""
import os

RUNAWAY = """var version = 2;
var frames = 0;
Game.Update = function () {
  if (++frames == 1) {
    var list = [];
    while (true) list.push({frame: frames, index: list.length});
  }
  if (frames == 2) {
    // The heap the runaway list took is free again.
    var again = [];
    for (var i = 0; i < 200000; i++) again.push({frame: frames, index: i});
    Log.info('the frame after the stop made a list of ' + again.length);
  }
  if (frames == 3) Game.quit();
};
Game.Shutdown = function () { Log.info('Shutdown called'); };
"""


def drive(ctx):
    ctx.wait_for("$ ready\n")
    with open(os.path.join(ctx.game, "main.js"), "w") as f:
        f.write(RUNAWAY)
