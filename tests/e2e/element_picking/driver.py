# Compares the script's ray hits with the picture: each grid pixel whose neighbourhood shows one
# element (or nothing) all round must be hit by its ray on exactly that element.
import fbx_files
import screen

STEP = 10
COLOURS = {"l": (255, 0, 0), "f": (0, 255, 0), "t": (0, 0, 255), "a": (255, 255, 0), "m": (255, 0, 255),
           "h": (0, 255, 255), ".": (0, 0, 0)}


def prepare(game):
    fbx_files.write_scene("two_triangles", "%s/square.fbx" % game)


def shown(picture, x, y):
    """The letter of what the pixels within two of (x, y) all show, or None on an edge."""
    found = picture.colours(x - 2, y - 2, x + 3, y + 3)
    letters = set()
    for colour in found:
        matching = [letter for letter, expected in COLOURS.items() if screen.close(colour, expected, 8)]
        if not matching:
            return None
        letters.add(matching[0])
    return letters.pop() if len(letters) == 1 else None


def agrees_with(rows, label):
    def test(picture):
        wrong = []
        seen = set()
        for row, line in enumerate(rows):
            for column, hit in enumerate(line):
                x, y = column * STEP + STEP // 2, row * STEP + STEP // 2
                letter = shown(picture, x, y)
                if letter is None:
                    continue
                seen.add(letter)
                if letter != hit:
                    wrong.append("(%d, %d) shows %s, its ray hits %s" % (x, y, letter, hit))
        assert not wrong, "%s: %d pixels disagree: %s" % (label, len(wrong), "; ".join(wrong[:6]))
        return seen
    return test


def drive(ctx):
    window = screen.window_of(ctx)
    for phase, label, expected in [(1, "invert-Y off", set("lftmh.")), (2, "invert-Y on", set("ltmh."))]:
        end = ctx.wait_for("$ phase %d\n" % phase)
        out = ctx.output()[:end]
        rows = [line[len("$ hits "):] for line in out.splitlines() if line.startswith("$ hits ") and
                "outside" not in line][-480 // STEP:]
        assert len(rows) == 480 // STEP, "%s: %d rows of hits" % (label, len(rows))
        test = agrees_with(rows, label)
        picture = screen.wait_for_picture(window, test)
        seen = test(picture)
        assert seen == expected, "%s: the picture shows %s, expected %s" % (label, sorted(seen), sorted(expected))
        screen.signal(ctx, "step%d" % phase)
