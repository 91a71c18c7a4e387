# Edits the shader, breaks it, then points the effect at another shader; the window shows each
# change, and a shader that does not compile leaves the last picture.
import os
import time

import screen

RED = (255, 0, 0)
GREEN = (0, 255, 0)
BLUE = (0, 0, 255)


def write(ctx, name, text):
    # Past the watch's settling time, so the change is seen as one edit.
    time.sleep(0.2)
    with open(os.path.join(ctx.game, name), "w") as f:
        f.write(text)


def solid(colour):
    return lambda picture: screen.expect_region(picture, (0, 0, 640, 480), colour, "window")


def drive(ctx):
    window = screen.window_of(ctx)
    with open(os.path.join(ctx.game, "shaders", "solid.fx")) as f:
        shader = f.read()
    with open(os.path.join(ctx.game, "effects", "solid.json")) as f:
        effect = f.read()

    at = ctx.wait_for("$ phase 1\n")
    screen.wait_for_picture(window, solid(RED))
    write(ctx, "shaders/solid.fx", shader.replace("float4(1.0, 0.0, 0.0, 1.0)", "float4(0.0, 1.0, 0.0, 1.0)"))
    at = ctx.wait_for("$ reloaded shaders/solid.fx\n", after=at)
    screen.wait_for_picture(window, solid(GREEN))
    screen.signal(ctx, "step1")

    at = ctx.wait_for("$ phase 2\n", after=at)
    write(ctx, "shaders/solid.fx", shader.replace("return float4(1.0, 0.0, 0.0, 1.0);", "return colour;"))
    at = ctx.wait_for("$ reloaded shaders/solid.fx\n", after=at)
    time.sleep(0.5)
    screen.wait_for_picture(window, solid(GREEN))
    screen.signal(ctx, "step2")

    at = ctx.wait_for("$ phase 3\n", after=at)
    write(ctx, "effects/solid.json", effect.replace("shaders/solid.fx", "shaders/blue.fx"))
    at = ctx.wait_for("$ reloaded effects/solid.json\n", after=at)
    screen.wait_for_picture(window, solid(BLUE))
    screen.signal(ctx, "step3")

    at = ctx.wait_for("$ phase 4\n", after=at)
    screen.signal(ctx, "step4")
    at = ctx.wait_for("$ phase 5\n", after=at)
    screen.signal(ctx, "step5")
