# Reads the row of texts: every pixel well inside the glyphs' boxes must hold what blending the
# layers over it one by one, in drawing order, gives (each layer's colour at its alpha over what
# lies below, in the target's alpha as well, which the target's copy onto the black window
# then applies); pixels near an edge, which the LCD filter softens, are left unchecked.
import re

import screen


def boxes(ctx, count):
    found = {}
    for label, numbers in re.findall(r"\$ box (text\d+) (.+)\n", ctx.output()):
        found[label] = [float(v) for v in numbers.split()]
    return [found["text%d" % i] for i in range(count)]


COLOURS = [(1, 0, 0, 1), (0, 1, 0, 0.5), (1, 1, 1, 0.5), (0, 0, 1, 0.5)]


def icon_box(ctx, i):
    """The icon at the start of text i: as wide as the lone icon's metrics, its foot on the line."""
    found = re.findall(r"\$ metrics icon (.+)\n", ctx.output())
    w, h = [float(v) for v in found[-1].split()]
    x, y = 320 - 100 + 24 * i, 240 - 40 + 8 * i
    return (x, y + h - w, x + w, y + h)


def layers(ctx, shadow, icon):
    out = []
    for i, box in enumerate(boxes(ctx, len(COLOURS))):
        r, g, b, a = COLOURS[i]
        if shadow and i == 1:
            out.append(((box[0] - 8, box[1] + 6, box[2] - 8, box[3] + 6), (0, 0, 1), a))
        out.append((box, (r, g, b), a))
        if icon and i == 2:
            # The green icon takes its text's blend (white) and alpha.
            out.append((icon_box(ctx, i), (0, 1, 0), a))
    return out


def expected(x, y, stack):
    """The colour at (x, y), or None within two pixels of an edge of any layer."""
    colour = [0.0, 0.0, 0.0]
    cover = 0.0
    for box, rgb, alpha in stack:
        near = box[0] - 2 <= x < box[2] + 2 and box[1] - 2 <= y < box[3] + 2
        within = box[0] + 2 <= x < box[2] - 2 and box[1] + 2 <= y < box[3] - 2
        if near and not within:
            return None
        if within:
            colour = [c * alpha + d * (1 - alpha) for c, d in zip(rgb, colour)]
            cover = alpha + cover * (1 - alpha)
    return tuple(int(round(255 * c * cover)) for c in colour)


def matches(stack, label):
    def test(picture):
        wrong = []
        left = int(min(b[0] for b, _, _ in stack)) - 4
        right = int(max(b[2] for b, _, _ in stack)) + 4
        top = int(min(b[1] for b, _, _ in stack)) - 4
        bottom = int(max(b[3] for b, _, _ in stack)) + 4
        for y in range(top, bottom):
            for x in range(left, right):
                want = expected(x + 0.5, y + 0.5, stack)
                if want is not None and not screen.close(picture.pixel(x, y), want, 4):
                    wrong.append("(%d, %d) is %s, not %s" % (x, y, picture.pixel(x, y), want))
        assert not wrong, "%s: %d wrong, %s" % (label, len(wrong), "; ".join(wrong[:6]))
    return test


def drive(ctx):
    window = screen.window_of(ctx)
    for phase, shadow, icon, label in [(1, False, False, "overlapping texts"),
                                       (2, True, True, "a shadow and an icon between texts"),
                                       (3, True, True, "the same texts re-set")]:
        ctx.wait_for("$ phase %d\n" % phase)
        screen.wait_for_picture(window, matches(layers(ctx, shadow, icon), label))
        screen.signal(ctx, "step%d" % phase)
