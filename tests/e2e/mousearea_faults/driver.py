# Visits each fixture of the script in turn, awaiting its lines in the log; clicks of different
# steps lie further apart than the double-click time.
import time

import x11_window as x11


def drive(ctx):
    at = ctx.wait_for("$ ready\n")
    x, y = x11.corner_start(x11.find_window(ctx.proc.pid))

    def go(px, py, expect):
        nonlocal at
        x11.move(x + px, y + py)
        at = ctx.wait_for(expect, after=at)

    def click(expect=None):
        nonlocal at
        x11.xdotool("click", 1)
        if expect is not None:
            at = ctx.wait_for(expect, after=at)
        at = ctx.wait_for("$ up 0\n", after=at)
        time.sleep(0.7)

    at = ctx.wait_for("$ collected 5 times\n", after=at)
    go(60, 60, "$ K enter after 5 collections\n")
    go(70, 400, "$ at 70,400\n")
    go(200, 390, "$ at 200,390\n")
    time.sleep(0.3)
    go(250, 50, "$ C enter\n")
    go(350, 50, "$ B left as N covered it: ")
    go(450, 170, "$ S enter\n")
    click("$ S pressed 0, dropped itself\n")
    at = ctx.wait_for("$ collected after S\n", after=0)
    # Deleted by that collection: a second click reaches nothing.
    click()
    go(150, 270, "$ P enter\n")
    click("$ P pressed 0, dropped Q's widget\n")
    go(200, 320, "$ at 200,320\n")
    time.sleep(0.3)
    x11.xdotool("click", 5)
