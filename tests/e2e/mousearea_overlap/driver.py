# Enters the low widget alone, moves into the part the high one covers, clicks there, goes back
# to the low widget alone, then holds the left button over the stack of equal areas.
import re
import time

import x11_window as x11


def drive(ctx):
    at = ctx.wait_for("$ ready\n")
    x, y = x11.corner_start(x11.find_window(ctx.proc.pid))

    def go(px, py, expect):
        nonlocal at
        x11.move(x + px, y + py)
        at = ctx.wait_for(expect, after=at)

    go(360, 280, "$ low enter\n")
    go(415, 335, "$ high enter\n")
    x11.xdotool("mousedown", 1)
    at = ctx.wait_for("$ high pressed 0\n", after=at)
    x11.xdotool("mouseup", 1)
    at = ctx.wait_for("$ up 0, ", after=at)
    time.sleep(0.7)
    go(360, 280, "$ low enter\n")
    go(170, 140, "$ low leave\n")
    x11.xdotool("mousedown", 1)
    at = ctx.wait_for("$ equal0 down for 5 frames\n", after=at)
    x11.xdotool("mouseup", 1)
    at = ctx.wait_for("$ up 0, ", after=at)
    x11.xdotool("click", 5)


def check(ctx):
    out = ctx.output()
    ups = re.findall(r"\$ up 0, downs by (.*)\n", out)
    assert len(ups) == 2, "expected two releases, found %r" % ups
    assert re.fullmatch(r"high \d+", ups[0]), "downs over the overlap went to %r" % ups[0]
    # Held over forty areas of equal z: every down went to the oldest of them.
    assert re.fullmatch(r"equal0 \d+", ups[1]), "downs over the equal areas went to %r" % ups[1]
    assert int(ups[1].split()[1]) >= 5, "too few frames held: %r" % ups[1]
    entered = re.findall(r"\$ (equal\d+) enter\n", out)
    assert entered == ["equal0"], "equal areas entered: %r" % entered
