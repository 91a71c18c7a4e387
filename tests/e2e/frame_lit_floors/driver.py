# Reads each case the script logs before its phase: the grey the middle of the picture shows, or
# the row of the centre column where a point light's pool is brightest.
import images
import screen


def prepare(game):
    with open("%s/flat.png" % game, "wb") as f:
        f.write(images.png(4, 4, (128, 128, 255)))


def grey_in_middle(expected, label):
    def test(picture):
        values = [sum(c) / 3.0 for c in picture.colours(318, 238, 323, 243)]
        assert all(abs(v - expected) <= 3 for v in values), "%s: the middle shows %s, expected %d" % (
            label, sorted(set(round(v) for v in values)), expected)
    return test


def brightest_row(expected, label):
    def test(picture):
        column = [sum(picture.pixel(320, y)) for y in range(picture.height)]
        top = max(column)
        rows = [y for y, v in enumerate(column) if v >= top - 3]
        middle = sum(rows) / len(rows)
        assert top > 90, "%s: the brightest pixel of the centre column is only %.0f" % (label, top / 3.0)
        assert abs(middle - expected) <= 6, "%s: brightest at row %.0f, expected %d" % (label, middle, expected)
    return test


def drive(ctx):
    screen.run_logged_cases(ctx, lambda case: brightest_row(case["row"], case["label"]) if "row" in case
                            else grey_in_middle(case["grey"], case["label"]))
