"""Saves broken versions of every kind of content over the loaded files, then a good picture."""
import os
import time

import images
import saving
import screen

SQUARE = (325, 245, 415, 335)
FAILED = "! Failed to hot reload file '%s', keeping the version loaded before"


def write(ctx, name, data):
    # Past the watch's settling time, so each save is one change.
    time.sleep(0.2)
    saving.save(os.path.join(ctx.game, name), data)


def square(colour):
    return lambda picture: screen.expect_region(picture, SQUARE, colour, "textured square")


def drive(ctx):
    window = screen.window_of(ctx)
    at = ctx.wait_for("$ phase 1\n")
    screen.wait_for_picture(window, square((255, 0, 0)))

    green = images.png(8, 8, (0, 255, 0))
    broken = [
        # A picture saved half way.
        ("textures/pic.png", green[:len(green) // 2]),
        ("shaders/solid.fx", b"float4 VS(float4 p : POSITION) : SV_POSITION { return p }\n"),
        ("effects/solid.json", b'{ "techniques" : '),
        ("materials/solid.json", b"[1, 2"),
        ("sounds/tone.wav", b"RIFF\x10\x00\x00\x00WAVEfmt "),
    ]
    for name, data in broken:
        if os.path.islink(os.path.join(ctx.game, name)):
            os.unlink(os.path.join(ctx.game, name))
        write(ctx, name, data)
        at = ctx.wait_for(FAILED % name, timeout=60, after=at)
    # A script that is read-only when it changes (root may still write it) is read all the same:
    # reading needs no right to write.
    os.chmod(os.path.join(ctx.game, "extra.js"), 0o444)
    write(ctx, "extra.js", b"var extraLoaded = 'again';\nLog.info('extra read again');\n")
    at = ctx.wait_for("$ extra read again\n", timeout=60, after=at)
    time.sleep(0.5)
    screen.wait_for_picture(window, square((255, 0, 0)))

    write(ctx, "textures/pic.png", green)
    at = ctx.wait_for("$ Hot reloaded file 'textures/pic.png'\n", timeout=60, after=at)
    screen.wait_for_picture(window, square((0, 255, 0)))
    screen.signal(ctx, "step1")
