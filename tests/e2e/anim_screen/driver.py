# The widget's square at the centre of the window in the colour of the strip's cell that the
# animation's current frame shows (red, green, blue, white from the left), through the phases and
# two hot reloads of the anim.
import os
import time

import elements_screen
import screen

RED, GREEN, BLUE, WHITE = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)
# Inside the 100 by 100 square, clear of its edges, where filtering mixes in the next cell.
INSIDE = (335, 255, 405, 325)


def shows(colour, label):
    return lambda picture: screen.expect_region(picture, INSIDE, colour, label)


def write(ctx, name, text):
    # Past the watch's settling time, so the change is seen as one edit.
    time.sleep(0.2)
    with open(os.path.join(ctx.game, name), "w") as f:
        f.write(text)


def drive(ctx):
    window = screen.window_of(ctx)
    at = 0
    for phase, colour, label in [(1, RED, "playing from the start"), (2, GREEN, "set to frame 1"),
                                 (3, GREEN, "paused, set to frame 2"), (4, RED, "stopped")]:
        at = ctx.wait_for("$ phase %d\n" % phase, after=at)
        screen.wait_for_picture(window, shows(colour, label))
        screen.signal(ctx, "step%d" % phase)

    at = ctx.wait_for("$ phase 5\n", after=at)
    screen.wait_for_picture(window, shows(BLUE, "playing from frame 2"))
    with open(os.path.join(ctx.game, "strip.json")) as f:
        anim = f.read()
    write(ctx, "strip.json", anim.replace('"x": 16', '"x": 24'))
    at = ctx.wait_for("$ reloaded strip.json\n", after=at)
    screen.wait_for_picture(window, shows(WHITE, "frame 2 reloaded onto the white cell"))
    write(ctx, "strip.json", '[{"x": 8, ')
    at = ctx.wait_for("$ reloaded strip.json\n", after=at)
    time.sleep(0.5)
    screen.wait_for_picture(window, shows(WHITE, "a broken reload keeps the frames"))
    screen.signal(ctx, "step5")

    at = ctx.wait_for("$ phase 6\n", after=at)
    time.sleep(0.3)
    screen.wait_for_picture(window, shows(WHITE, "the unloaded anim is not used"))
    screen.signal(ctx, "step6")
