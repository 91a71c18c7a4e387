# The quad shows left of the middle and the billboard right of it, 72 pixels either way; both
# must show the same grey, well above the black of no light.
import elements_screen
import images
import screen


def prepare(game):
    with open("%s/flat.png" % game, "wb") as f:
        f.write(images.png(4, 4, (128, 128, 255)))


def grey(picture, x, y):
    values = [sum(c) / 3.0 for c in picture.colours(x - 3, y - 3, x + 4, y + 4)]
    assert max(values) - min(values) <= 2, "(%d, %d) is not one grey: %s" % (x, y, sorted(values))
    return values[0]


def lit_alike(label):
    def test(picture):
        quad, billboard = grey(picture, 248, 240), grey(picture, 392, 240)
        assert quad > 60, "%s: the quad shows only %.0f" % (label, quad)
        assert abs(quad - billboard) <= 3, "%s: the quad shows %.0f, the billboard %.0f" % (label, quad, billboard)
    return test


def drive(ctx):
    elements_screen.run_phases(ctx, [lit_alike("facing ahead"), lit_alike("turned 45 degrees"),
                                     lit_alike("turned 90 degrees")])
