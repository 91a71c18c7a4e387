# Three squares of the file's unit square (see models.textured). The two indexed by control point
# show the texture upright. The third names UVs for its first triangle only (the lower right
# half on screen); the corners of the second keep (0, 0), so that half is one colour throughout.
import elements_screen
import models
import screen

SHORT = (170, 0, 100)


def prepare(game):
    models.write_scenes(game, {"by_point.fbx": "uv_by_control_point_indexed",
                               "by_point_binary.fbx": "uv_by_control_point_indexed_binary",
                               "short_index.fbx": "uv_short_index"})


def short_index(picture):
    x, y, size = SHORT
    left, top = 320 + x, 240 - y - size

    def at(fx, fy):
        return int(left + fx * size), int(top + fy * size)
    # The first triangle as the file's UVs give it, at texels the filtering does not blend.
    elements_screen.expect_points(picture, [(at(0.8, 0.8), (255, 255, 0), "bottom right"),
                                            (at(0.8, 0.3), (0, 255, 0), "top right"),
                                            (at(0.3, 0.8), (0, 0, 255), "bottom left")], "short index, first triangle")
    # The second: one colour, where its own UVs would have shown red and blue.
    colour = picture.pixel(*at(0.15, 0.15))
    for fx, fy in [(0.1, 0.6), (0.6, 0.1), (0.3, 0.3), (0.05, 0.05)]:
        got = picture.pixel(*at(fx, fy))
        assert screen.close(got, colour), "short index, second triangle at %.2f, %.2f: %s, not %s" % (fx, fy, got, colour)
    assert not screen.close(colour, (0, 0, 255)), "short index, second triangle shows its own UVs"


def drive(ctx):
    window = screen.window_of(ctx)
    ctx.wait_for("$ phase 1\n")
    screen.wait_for_picture(window, lambda p: (models.textured(p, -270, 0, 100, "by control point"),
                                               models.textured(p, -50, 0, 100, "by control point, binary"),
                                               short_index(p)))
    screen.signal(ctx, "step1")
