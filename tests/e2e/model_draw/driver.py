# A model of the file's unit square in its x-z plane, scaled by 100 at script (x, y): the file's
# x runs right and its z up the window, so it covers window x from 320 + x to 420 + x and y from
# 140 - y to 240 - y, its texture upright (red top left, green top right, blue bottom left,
# yellow bottom right) as the file's UVs give it.
import models
import screen


def scene(squares):
    def test(picture):
        for x, y, size, label in squares:
            models.textured(picture, x, y, size, label)
    return test


def prepare(game):
    models.write_scenes(game, {"square.fbx": "two_triangles", "square_binary.fbx": "two_triangles_binary"})


def drive(ctx):
    window = screen.window_of(ctx)
    binary = (50, 0, 100, "binary")
    at = ctx.wait_for("$ phase 1\n")
    screen.wait_for_picture(window, scene([(-150, 0, 100, "ascii"), binary]))
    screen.signal(ctx, "step1")

    # A smaller square in the same file: the element draws it from the same content item.
    at = ctx.wait_for("$ phase 2\n", after=at)
    models.rewrite(ctx, "square.fbx", "half_size")
    at = ctx.wait_for("$ reloaded square.fbx\n", after=at)
    screen.wait_for_picture(window, scene([(-150, 0, 50, "reloaded"), binary]))
    screen.signal(ctx, "step2")

    # Broken versions, one after the other: each is refused and the last picture stays.
    at = ctx.wait_for("$ phase 3\n", after=at)
    for broken in ["half_written", "quad", "control_point_out_of_range", "uv_index_out_of_range", "no_uv"]:
        models.rewrite(ctx, "square.fbx", broken)
        at = ctx.wait_for("! Failed to hot reload file 'square.fbx', keeping the version loaded before\n", after=at)
    screen.wait_for_picture(window, scene([(-150, 0, 50, "kept"), binary]))
    screen.signal(ctx, "step3")

    at = ctx.wait_for("$ phase 4\n", after=at)
    screen.wait_for_picture(window, lambda p: (screen.expect_region(p, (100, 100, 300, 300), models.BLACK, "unloaded"),
                                               models.textured(p, *binary)))
    screen.signal(ctx, "step4")
    ctx.wait_for("$ phase 5\n", after=at)
    screen.signal(ctx, "step5")
