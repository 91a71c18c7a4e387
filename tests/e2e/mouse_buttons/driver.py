# Left, right and middle clicks at known places, a left double click, the wheel up and down;
# each step is awaited in the log before the next, and clicks of different steps lie further
# apart than the double-click time.
import time

import x11_window as x11


def drive(ctx):
    at = ctx.wait_for("$ ready\n")
    x, y, _, _ = x11.geometry(x11.find_window(ctx.proc.pid))
    # The left button is held until the script has seen it down.
    x11.move(x + 60, y + 100)
    x11.xdotool("mousedown", 1)
    at = ctx.wait_for("with the left button down", after=at)
    x11.xdotool("mouseup", 1)
    at = ctx.wait_for("$ released 0\n", after=at)
    time.sleep(0.7)
    for offset, button in ((1, 3), (2, 2)):
        x11.move(x + 60 + offset, y + 100 + offset)
        x11.xdotool("click", button)
        at = ctx.wait_for("$ released %d\n" % {3: 1, 2: 2}[button], after=at)
        time.sleep(0.7)
    x11.move(x + 63, y + 103)
    x11.xdotool("click", "--repeat", 2, "--delay", 100, 1)
    at = ctx.wait_for("$ double clicked 0\n", after=at)
    time.sleep(0.7)
    x11.xdotool("click", 4)
    at = ctx.wait_for("$ wheel up\n", after=at)
    x11.xdotool("click", 5)
