# Reads the text case's window: boxes come from the script's "box" and "metrics" lines, the
# glyphs are full blocks, so a glyph's inside is its colour and its quad's edge columns, which
# the LCD filter softens, are left unchecked.
import re

import screen

WHITE, BLACK, RED, BLUE, GREEN = (255, 255, 255), (0, 0, 0), (255, 0, 0), (0, 0, 255), (0, 255, 0)


def last_numbers(ctx, prefix):
    found = re.findall(r"\$ %s (.+)\n" % re.escape(prefix), ctx.output())
    assert found, "no line %r" % prefix
    return [float(v) for v in found[-1].split()]


def grow(box, by_x, by_y=None):
    by_y = by_x if by_y is None else by_y
    return (box[0] - by_x, box[1] - by_y, box[2] + by_x, box[3] + by_y)


def shift(box, dx, dy):
    return (box[0] + dx, box[1] + dy, box[2] + dx, box[3] + dy)


def pixels(box):
    """The whole pixels of a box given in window coordinates (right and bottom exclusive)."""
    return tuple(int(round(v)) for v in box)


def inside(x, y, box):
    return box[0] <= x < box[2] and box[1] <= y < box[3]


def expect(picture, label, regions, lit):
    """regions: (box, colour, holes), every pixel of the box but those in its holes having the
    colour; every pixel outside the boxes of lit is black."""
    wrong = []
    for box, colour, holes in regions:
        left, top, right, bottom = pixels(box)
        for y in range(max(top, 0), min(bottom, picture.height)):
            for x in range(max(left, 0), min(right, picture.width)):
                if any(inside(x, y, pixels(h)) for h in holes):
                    continue
                if not screen.close(picture.pixel(x, y), colour):
                    wrong.append("(%d, %d) is %s, not %s" % (x, y, picture.pixel(x, y), colour))
    lit = [pixels(b) for b in lit]
    row_bytes = picture.width * 3
    for y in range(picture.height):
        # The stretches of the row outside every lit box, each read at once.
        covered = sorted((max(b[0], 0), min(b[2], picture.width)) for b in lit if b[1] <= y < b[3])
        x = 0
        for start, stop in covered + [(picture.width, picture.width)]:
            if start > x:
                row = picture.data[y * row_bytes + 3 * x:y * row_bytes + 3 * start]
                if max(row) > 3:
                    at = next(i for i, v in enumerate(row) if v > 3) // 3 + x
                    wrong.append("(%d, %d) is %s, not black" % (at, y, picture.pixel(at, y)))
            x = max(x, stop)
    assert not wrong, "%s: %s" % (label, "; ".join(wrong[:8]))


def glyph_inside(box):
    # Two columns of each side are the filter's soft edge; rows are whole.
    return (box[0] + 2, box[1] + 1, box[2] - 2, box[3] - 1)


def lit_columns(picture, row):
    return [x for x in range(picture.width) if sum(picture.pixel(x, row)) > 3 * 128]


def run(ctx, window, phase, test):
    ctx.wait_for("$ phase %d\n" % phase)
    screen.wait_for_picture(window, test)
    screen.signal(ctx, "step%d" % phase)


def drive(ctx):
    window = screen.window_of(ctx)

    run(ctx, window, 1, covers_box(ctx, "box white"))

    def coloured(picture):
        box = last_numbers(ctx, "box coloured")
        middle = (box[0] + box[2]) / 2
        left = (box[0], box[1], middle - 2, box[3])
        right = (middle + 2, box[1], box[2], box[3])
        expect(picture, "colour markup and blend",
               [(glyph_inside(left), RED, []), (glyph_inside(right), (255, 255, 128), [])], [box])

    run(ctx, window, 2, coloured)

    def lines(picture, box):
        first = lit_columns(picture, int(box[1] + (box[3] - box[1]) * 0.25))
        second = lit_columns(picture, int(box[1] + (box[3] - box[1]) * 0.75))
        assert first and second, "no lit pixels on a line"
        return first, second

    def right(picture):
        box = last_numbers(ctx, "box right")
        expect(picture, "nothing outside the right-aligned box", [], [box])
        first, second = lines(picture, box)
        # Both lines end at the text's x (320), the short one within its shift's truncation.
        assert abs(max(first) - 319) <= 1 and abs(max(second) - 319) <= 1, (max(first), max(second))
        assert min(second) > (box[0] + box[2]) / 2 - 3, ("second line not moved right", min(second), box)

    run(ctx, window, 3, right)

    def center(picture):
        box = last_numbers(ctx, "box center")
        expect(picture, "nothing outside the centred box", [], [box])
        for line in lines(picture, box):
            middle = (min(line) + max(line) + 1) / 2
            assert abs(middle - 320) <= 1.5, ("line not centred on the text's x", min(line), max(line))

    run(ctx, window, 4, center)

    def shadowed(picture):
        box = last_numbers(ctx, "box shadowed")
        shadow = shift(box, 6, 5)
        expect(picture, "shadow at its offset",
               [(glyph_inside(shadow), BLUE, [grow(box, 2, 1)]), (glyph_inside(box), WHITE, [])], [box, shadow])

    run(ctx, window, 5, shadowed)
    run(ctx, window, 6, covers_box(ctx, "box unshadowed"))

    def icon_box():
        w, h = last_numbers(ctx, "metrics icon")
        return (320 - 60, 240 - 40 + h - w, 320 - 60 + w, 240 - 40 + h)

    def iconed(picture):
        box = last_numbers(ctx, "box iconed")
        icon = icon_box()
        # The icon's right half lies over the first block: drawn after it, the icon is on top.
        assert icon[2] > box[0] + 4, ("the icon does not overlap the text", icon, box)
        expect(picture, "icon over the text", [(glyph_inside(box), WHITE, [grow(icon, 2)]), (icon, GREEN, [])],
               [box, icon])

    run(ctx, window, 7, iconed)

    def unloaded(picture):
        box = last_numbers(ctx, "box iconed")
        expect(picture, "icon texture unloaded", [(glyph_inside(box), WHITE, [])], [box])

    run(ctx, window, 8, unloaded)


def covers_box(ctx, prefix):
    def test(picture):
        box = last_numbers(ctx, prefix)
        expect(picture, prefix, [(glyph_inside(box), WHITE, [])], [box])
    return test
