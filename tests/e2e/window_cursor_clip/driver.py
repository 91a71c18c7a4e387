# The pointer sent to the screen's top-left corner lands on the window's top-left corner while
# the window is focused, and reaches the corner once the focus has gone elsewhere.
import time

import x11_window as x11


def pointer_lands(target, expected, timeout=5.0):
    deadline = time.time() + timeout
    while True:
        x11.xdotool("mousemove", *target)
        time.sleep(0.05)
        where = x11.pointer()
        if where == expected:
            return
        if time.time() > deadline:
            raise AssertionError("pointer sent to %s is at %s, expected %s" % (target, where,
                                                                                expected))


def drive(ctx):
    at = ctx.wait_for("$ ready\n")
    window = x11.find_window(ctx.proc.pid)
    x, y, width, height = x11.geometry(window)
    x11.move(x + width // 2, y + height // 2)
    x11.focus(window)
    pointer_lands((10, 10), (x, y))
    x11.unfocus()
    at = ctx.wait_for("$ The window lost focus\n", after=at)
    pointer_lands((10, 10), (10, 10))
    x11.move(x + width // 2, y + height // 2)
    x11.focus(window)
    at = ctx.wait_for("$ The window regained focus\n", after=at)
    pointer_lands((10, 10), (x, y))
    x11.xdotool("key", "Escape")
