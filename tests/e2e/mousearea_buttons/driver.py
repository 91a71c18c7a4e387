# Moves onto the widget's area, holds and clicks each button, leaves with a button held, double
# clicks, and clicks and moves while the area is deactivated; each step is awaited in the log,
# and clicks of different steps lie further apart than the double-click time.
import re
import time

import screen
import x11_window as x11

INSIDE = (390, 310)
OUTSIDE = (520, 310)


def drive(ctx):
    at = ctx.wait_for("$ ready\n")
    x, y = x11.corner_start(x11.find_window(ctx.proc.pid))

    def go(point, expect):
        nonlocal at
        x11.move(x + point[0], y + point[1])
        at = ctx.wait_for(expect, after=at)

    def button(action, number, expect, pause=0.0):
        nonlocal at
        x11.xdotool(action, number)
        at = ctx.wait_for(expect, after=at)
        time.sleep(pause)

    go(INSIDE, "$ enter\n")
    button("mousedown", 1, "$ pressed 0\n", 0.5)
    button("mouseup", 1, "$ up 0\n", 0.7)
    button("click", 3, "$ up 1\n", 0.7)
    button("click", 2, "$ up 2\n", 0.7)
    go(OUTSIDE, "$ leave\n")
    # Pressed inside, released outside.
    go(INSIDE, "$ enter\n")
    button("mousedown", 1, "$ pressed 0\n")
    go(OUTSIDE, "$ leave\n")
    button("mouseup", 1, "$ up 0\n", 0.7)
    go(INSIDE, "$ enter\n")
    x11.xdotool("click", "--repeat", 2, "--delay", 100, 1)
    at = ctx.wait_for("$ double clicked 0\n", after=at)
    at = ctx.wait_for("$ up 0\n", after=at)
    time.sleep(0.7)
    # Deactivated while hovered: no callback at all, not even a leave.
    screen.signal(ctx, "off")
    at = ctx.wait_for("$ deactivated false\n", after=at)
    button("click", 1, "$ up 0\n", 0.7)
    go(OUTSIDE, "$ at %d,%d\n" % OUTSIDE)
    go(INSIDE, "$ at %d,%d\n" % INSIDE)
    button("click", 1, "$ up 0\n", 0.7)
    go(OUTSIDE, "$ at %d,%d\n" % OUTSIDE)
    # Activated again outside it: the leave it still owed.
    screen.signal(ctx, "on")
    at = ctx.wait_for("$ activated true\n", after=at)
    at = ctx.wait_for("$ leave\n", after=at)
    x11.xdotool("click", 5)


def check(ctx):
    held = re.search(r"\$ released 0 after (\d+) frames down\n", ctx.output())
    assert held, "no release after the held left button"
    # Held for half a second: down in every one of those frames (the script reports any frame
    # without one), and there were many.
    assert int(held.group(1)) >= 5, "down in only %s frames while held" % held.group(1)
