"""Checks a whole picture against rectangles of known colours, for the element cases: every
pixel inside a rectangle has its colour (later rectangles cover earlier ones), every other pixel
the background."""
import screen


def expect_scene(picture, rectangles, label, background=(0, 0, 0), tolerance=3):
    """rectangles: ((left, top, right, bottom), colour, name), right and bottom exclusive."""
    wrong = []
    for y in range(picture.height):
        row = [(left, right, colour, name) for (left, top, right, bottom), colour, name in rectangles
               if top <= y < bottom]
        for x in range(picture.width):
            expected, name = background, "background"
            for left, right, colour, which in row:
                if left <= x < right:
                    expected, name = colour, which
            got = picture.pixel(x, y)
            if not screen.close(got, expected, tolerance):
                wrong.append("(%d, %d) in %s is %s, not %s" % (x, y, name, got, expected))
                if len(wrong) >= 8:
                    raise AssertionError("%s: %s" % (label, "; ".join(wrong)))
    if wrong:
        raise AssertionError("%s: %s" % (label, "; ".join(wrong)))


def scene(rectangles, label, **options):
    """The test expect_scene makes of the rectangles, for screen.wait_for_picture."""
    return lambda picture: expect_scene(picture, rectangles, label, **options)


def run_phases(ctx, tests):
    """For each phase in turn: waits for the script's "phase N" line, for the picture to pass
    the phase's test, and then lets the script go on."""
    window = screen.window_of(ctx)
    for phase, test in enumerate(tests, start=1):
        ctx.wait_for("$ phase %d\n" % phase)
        screen.wait_for_picture(window, test)
        screen.signal(ctx, "step%d" % phase)


def expect_points(picture, points, label, near=0, tolerance=3):
    """points: ((x, y), colour, name). Some pixel at most near pixels from (x, y) along either
    axis has the colour: edges and thin lines may fall on either side of a pixel boundary."""
    wrong = []
    for (x, y), colour, name in points:
        found = picture.colours(x - near, y - near, x + near + 1, y + near + 1)
        if not any(screen.close(got, colour, tolerance) for got in found):
            wrong.append("%s at (%d, %d) is %s, not %s" % (name, x, y, sorted(found)[:4], colour))
    if wrong:
        raise AssertionError("%s: %s" % (label, "; ".join(wrong)))


def points(entries, label, **options):
    """The test expect_points makes of the points, for screen.wait_for_picture."""
    return lambda picture: expect_points(picture, entries, label, **options)
