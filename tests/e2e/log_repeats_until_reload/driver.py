"""Waits until both floods have been counted once, then mends them with a hot reload."""
import os
import re

WARNING = "? Technique with name 'Diffuse_typo' does not exist in the effect"
ERROR = "! TypeError: Cannot read properties of undefined (reading 'frames'), at Game.Update (main.js:14:"

MENDED = """var version = 2;
var frames = 0;
var camera, target;
Game.OnReload = function () {
  target.setTechnique('Diffuse');
  Log.info('mended');
};
Game.Update = function () { if (++frames == 30) Game.quit(); };
Game.Draw = function () { Game.render(camera, target); };
Game.Shutdown = function () { Log.info('Shutdown called'); };
"""


def drive(ctx):
    at = ctx.wait_for("$ ready\n")
    at = ctx.wait_for(WARNING + " (repeated", after=at)
    ctx.wait_for(ERROR, after=at)
    with open(os.path.join(ctx.game, "main.js"), "w") as f:
        f.write(MENDED)


def check(ctx):
    out = ctx.output()
    reload_at = out.index("$ Hot reloaded script 'main.js'\n")
    before, after = out[:reload_at], out[reload_at:]
    for line in (WARNING, ERROR):
        assert re.search(re.escape(line) + r"[^\n]* \(repeated \d+ times?\)\n", before), \
            "%r was not counted before the reload" % line
    assert "(repeated" not in after, "a count came after the reload that mended it:\n" + after
    assert WARNING not in after, "the warning went on after the reload that mended it"
