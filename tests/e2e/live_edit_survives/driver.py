"""The text's picture after the failed calls is the picture before them, pixel for pixel, and so
are its text, font, size and metrics."""
import re
import shutil

import screen


def prepare(game):
    shutil.copy("%s/fonts/arial.ttf" % game, "%s/fonts/solo.ttf" % game)


def lit(picture):
    assert any(sum(picture.pixel(x, y)) > 3 * 128 for y in range(picture.height) for x in range(picture.width)), \
        "the text is not drawn"


def drive(ctx):
    window = screen.window_of(ctx)
    ctx.wait_for("$ phase 1\n")
    before = screen.wait_for_picture(window, lit)
    screen.signal(ctx, "step1")
    ctx.wait_for("$ phase 2\n")
    after = screen.grab(window)
    assert after.data == before.data, "the failed calls changed the text's picture"
    screen.signal(ctx, "step2")


def check(ctx):
    states = set(re.findall(r"\$   text (.*)\n", ctx.output()))
    assert len(states) == 1, "the text changed: %s" % sorted(states)
