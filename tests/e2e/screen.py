"""Reads what the engine's window shows: grabs it from the X server with ImageMagick's import and
gives its pixels, so a case can check colours at known places without any hook in the engine."""
import subprocess
import time

import x11_window as x11


class Picture:
    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.data[at:at + 3])

    def colours(self, left, top, right, bottom):
        """Every distinct colour in the rectangle [left, right) x [top, bottom)."""
        found = set()
        left, right = max(left, 0), min(right, self.width)
        if right <= left:
            return found
        for y in range(max(top, 0), min(bottom, self.height)):
            row = self.data[(y * self.width + left) * 3:(y * self.width + right) * 3]
            for at in range(0, len(row), 3):
                found.add(tuple(row[at:at + 3]))
        return found


def close(colour, expected, tolerance=3):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def grab(window):
    """The window's client area as a Picture."""
    raw = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"], capture_output=True,
                         timeout=30).stdout
    # Binary PPM: "P6", width, height, maximum value, one white-space byte, then the pixels.
    fields = []
    at = 0
    while len(fields) < 4:
        while raw[at:at + 1].isspace():
            at += 1
        if raw[at:at + 1] == b"#":
            at = raw.index(b"\n", at) + 1
            continue
        end = at
        while not raw[end:end + 1].isspace():
            end += 1
        fields.append(raw[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise AssertionError("import gave no 8-bit PPM picture: %r" % raw[:32])
    width, height = int(fields[1]), int(fields[2])
    data = raw[at + 1:at + 1 + width * height * 3]
    if len(data) != width * height * 3:
        raise AssertionError("short PPM picture: %d bytes for %d x %d" % (len(data), width, height))
    return Picture(width, height, data)


def expect_region(picture, rectangle, expected, label, tolerance=3):
    """Every pixel of the rectangle (left, top, right, bottom) is the expected colour."""
    wrong = [c for c in picture.colours(*rectangle) if not close(c, expected, tolerance)]
    assert not wrong, "%s: %s should be %s, found %s" % (label, rectangle, expected, sorted(wrong)[:8])


def wait_for_picture(window, test, timeout=20.0):
    """Grabs the window until test(picture) raises no AssertionError; the last failure otherwise."""
    deadline = time.time() + timeout
    while True:
        picture = grab(window)
        try:
            test(picture)
            return picture
        except AssertionError:
            if time.time() > deadline:
                raise
        time.sleep(0.1)


def signal(ctx, name):
    """Creates the file the script polls for (IO.exists) to take its next step."""
    with open("%s/%s" % (ctx.game, name), "w") as f:
        f.write("go\n")


def window_of(ctx):
    return x11.find_window(ctx.proc.pid)


def run_logged_cases(ctx, test_for):
    """For each phase in turn: reads the JSON the script logged as "case ..." before the phase's
    line, waits for the picture to pass test_for(case), and lets the script go on, until the game
    quits after its last phase."""
    import json
    window = window_of(ctx)
    phase = 1
    while True:
        try:
            end = ctx.wait_for("$ phase %d\n" % phase)
        except AssertionError:
            if phase > 1 and ctx.proc.poll() is not None:
                return
            raise
        out = ctx.output()[:end]
        start = out.rindex("$ case ") + len("$ case ")
        wait_for_picture(window, test_for(json.loads(out[start:out.index("\n", start)])))
        signal(ctx, "step%d" % phase)
        phase += 1
