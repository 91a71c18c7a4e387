# A queued target covers the letterbox in red, bars stay black; an empty target still presents.
import screen

RED = (255, 0, 0)
BLACK = (0, 0, 0)


def bars(width, height, inner, label):
    """Expects the picture inner = (left, top, right, bottom) red and the rest black."""
    left, top, right, bottom = inner

    def test(picture):
        assert (picture.width, picture.height) == (width, height), (picture.width, picture.height)
        screen.expect_region(picture, (left + 2, top + 2, right - 2, bottom - 2), RED, label)
        for outside in [(0, 0, width, top - 2), (0, bottom + 2, width, height),
                        (0, 0, left - 2, height), (right + 2, 0, width, height)]:
            screen.expect_region(picture, outside, BLACK, label + " bars")
    return test


def drive(ctx):
    window = screen.window_of(ctx)
    steps = [
        (bars(640, 480, (0, 0, 640, 480), "640 x 480 picture in 640 x 480")),
        (lambda picture: screen.expect_region(picture, (0, 0, 640, 480), BLACK, "empty target")),
        (bars(640, 480, (0, 60, 640, 420), "1280 x 720 picture in 640 x 480")),
        (bars(640, 480, (80, 0, 560, 480), "480 x 480 picture in 640 x 480")),
        (bars(800, 600, (100, 0, 700, 600), "480 x 480 picture in 800 x 600")),
    ]
    for phase, test in enumerate(steps, start=1):
        ctx.wait_for("$ phase %d\n" % phase)
        screen.wait_for_picture(window, test)
        screen.signal(ctx, "step%d" % phase)
