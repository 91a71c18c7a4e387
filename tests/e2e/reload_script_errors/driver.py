"""Saves versions of the required util.js while the engine runs: one that does not compile, one
that throws half way, then a good one."""

import os

BROKEN = """function greeting() { return 'hello broken'; }
var later = 1;
later = (;
"""

THROWS = """function greeting() { return 'hello v2'; }
throw 'half way';
var later = 2;
"""

GOOD = """function greeting() { return 'hello v3'; }
"""


def write(ctx, text):
    with open(os.path.join(ctx.game, "util.js"), "w") as f:
        f.write(text)


def drive(ctx):
    at = ctx.wait_for("$ ready: hello v1")
    write(ctx, BROKEN)
    at = ctx.wait_for("$ OnReload util.js", after=at)
    write(ctx, THROWS)
    at = ctx.wait_for("$ OnReload util.js", after=at)
    write(ctx, GOOD)
