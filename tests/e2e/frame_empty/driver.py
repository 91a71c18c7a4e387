# Start-up writes and loads the built-in shaders before the device reports success; every frame of
# a game that draws nothing is black over the whole window.
import os

import screen


def drive(ctx):
    ctx.wait_for("$ capture\n")
    window = screen.window_of(ctx)
    for _ in range(3):
        picture = screen.grab(window)
        assert (picture.width, picture.height) == (640, 480), (picture.width, picture.height)
        screen.expect_region(picture, (0, 0, 640, 480), (0, 0, 0), "empty frame", tolerance=0)
    screen.signal(ctx, "done")


def check(ctx):
    for name in ["base", "post_processing", "ui", "text", "cube_map", "brush", "base_diffuse",
                 "post_processing_diffuse"]:
        path = os.path.join(ctx.game, "shaders", name + ".fx")
        assert os.path.getsize(path) > 0, path
