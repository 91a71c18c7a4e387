# Compares the script's ray hits with the picture, pixel by pixel along every fourth row: a
# pixel that shows a billboard must be hit on that billboard, one that shows neither by no ray.
# Only pixels on an edge of what the picture shows (a neighbour shows something else) may differ.
import screen

COLOURS = {"n": (255, 0, 0), "f": (0, 255, 0), ".": (0, 0, 0)}
CASES = 5


def letter(picture, x, y):
    colour = picture.pixel(x, y)
    for name, expected in COLOURS.items():
        if screen.close(colour, expected, 8):
            return name
    return None


def on_edge(picture, x, y, shown):
    for dx, dy in [(-1, 0), (1, 0), (0, -1), (0, 1)]:
        if 0 <= x + dx < picture.width and 0 <= y + dy < picture.height and letter(picture, x + dx, y + dy) != shown:
            return True
    return False


def agrees_with(rows, label):
    def test(picture):
        wrong = []
        seen = set()
        for y, line in rows:
            for x, hit in enumerate(line):
                shown = letter(picture, x, y)
                if shown is not None:
                    seen.add(shown)
                if shown == hit:
                    continue
                if shown is None or on_edge(picture, x, y, shown):
                    continue
                wrong.append("(%d, %d) shows %s, its ray hits %s" % (x, y, shown, hit))
        assert not wrong, "%s: %d pixels disagree: %s" % (label, len(wrong), "; ".join(wrong[:6]))
        assert seen == set("nf."), "%s: the picture shows %s, expected both billboards and the clear colour" % (
            label, sorted(seen))
        covered = sum(line.count("n") + line.count("f") for _, line in rows)
        assert covered > 2000, "%s: only %d sampled pixels hit a billboard" % (label, covered)
    return test


def drive(ctx):
    window = screen.window_of(ctx)
    for phase in range(1, CASES + 1):
        end = ctx.wait_for("$ phase %d\n" % phase, timeout=120)
        out = ctx.output()[:end]
        start = out.rindex("$ case ")
        label = out[start + len("$ case "):out.index("\n", start)]
        rows = []
        for line in out[start:].splitlines():
            if line.startswith("$ row "):
                _, _, y, hits = line.split(" ")
                rows.append((int(y), hits))
        assert len(rows) == 120 and all(len(hits) == 640 for _, hits in rows), "%s: %d rows of hits" % (label, len(rows))
        screen.wait_for_picture(window, agrees_with(rows, label))
        screen.signal(ctx, "step%d" % phase)
