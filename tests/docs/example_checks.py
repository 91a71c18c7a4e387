"""What the examples of docs/ must show on screen and write to the log. Each entry names its page
and a line of its example, and must match exactly one example; a check takes the window's
picture (640 by 480, the render resolution) and raises AssertionError when it is wrong.

In the harness game (README.md) and under every orthographic camera at the origin, the world
point (x, y) is window pixel (320 + x, 240 - y) and the interface point (x, y) is window pixel
(320 + x, 240 + y)."""
import screen

BLACK = (0, 0, 0)


def filled(rectangle, colour, label, tolerance=4):
    """Every pixel of the rectangle (left, top, right, bottom; right and bottom excluded)."""
    return lambda picture: screen.expect_region(picture, rectangle, colour, label, tolerance)


def empty(rectangle, label):
    return filled(rectangle, BLACK, label + " (empty)")


def brightness(picture, rectangle):
    left, top, right, bottom = rectangle
    total = 0
    for y in range(top, bottom):
        for x in range(left, right):
            total += sum(picture.pixel(x, y))
    return total / float(3 * (right - left) * (bottom - top))


def brighter(near, far, label, factor=2.0):
    """The mean brightness of near is at least factor times that of far, and near is not black."""
    def check(picture):
        a, b = brightness(picture, near), brightness(picture, far)
        assert a > 10 and a >= factor * b, "%s: %s has brightness %.1f, %s %.1f" % (label, near, a, far, b)
    return check


def some(rectangle, test, least, label):
    """At least least pixels of the rectangle pass test(colour)."""
    def check(picture):
        left, top, right, bottom = rectangle
        count = sum(1 for y in range(top, bottom) for x in range(left, right) if test(picture.pixel(x, y)))
        assert count >= least, "%s: %d pixels of %s, expected at least %d" % (label, count, rectangle, least)
    return check


def all_of(*checks):
    def check(picture):
        for c in checks:
            c(picture)
    return check


def greenish(colour):
    r, g, b = colour
    return g > 20 and g > r + 10 and g > b + 10


def greyish(colour):
    r, g, b = colour
    return min(r, g, b) > 40 and max(r, g, b) - min(r, g, b) < 30


SCREEN = [
    # conventions.md
    ("conventions.md", "high.setTranslation(-25, 150)", all_of(
        filled((297, 92, 343, 138), (255, 0, 0), "the red square 150 above the middle"),
        empty((290, 145, 350, 240), "below it"))),
    ("conventions.md", "low.setTranslation(-25, 150)", all_of(
        filled((297, 392, 343, 438), (0, 255, 0), "the green square 150 below the middle"),
        empty((290, 240, 350, 385), "above it"))),
    ("conventions.md", "var corner = new Polygon()", all_of(
        filled((324, 244, 360, 280), (255, 255, 0), "the triangle below and right of the middle"),
        empty((200, 100, 440, 236), "above the middle"),
        empty((200, 240, 316, 400), "left of the middle"))),
    ("conventions.md", "var shown = triangle(-200, [0, 1, 2])", all_of(
        filled((124, 244, 160, 280), (0, 153, 255), "the counter-clockwise triangle"),
        empty((400, 200, 560, 400), "where the clockwise one is"))),
    ("conventions.md", "camera.setRotation(0.45, 0, 0)", all_of(
        filled((305, 225, 335, 255), (255, 255, 255), "the square in the middle"),
        empty((0, 0, 640, 150), "the top of the picture"), empty((0, 330, 640, 480), "its bottom"))),
    ("conventions.md", "camera.setRotation(0, 0.45, 0)", all_of(
        filled((305, 225, 335, 255), (255, 255, 255), "the square in the middle"),
        empty((0, 0, 230, 480), "the left of the picture"), empty((410, 0, 640, 480), "its right"))),
    ("conventions.md", "glass.setAlpha(0.5)",
        filled((275, 195, 365, 285), (64, 64, 64), "the half-transparent square, alpha applied twice")),
    ("conventions.md", "target.setPostProcessing('effects/copy_once.json')",
        filled((275, 195, 365, 285), (128, 128, 128), "the half-transparent square, alpha applied once")),
]

LOGS = []
