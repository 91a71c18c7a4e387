import os
import re
import time

import saving
import sound_output as so

# Analysed in steps this long; each holds whole cycles of both tones.
STEP = 0.05


def write(ctx, data):
    saving.save(os.path.join(ctx.game, "tone.wav"), data)


def drive(ctx):
    with open(os.path.join(ctx.case_dir, "tone500.wav"), "rb") as f:
        new = f.read()
    at = ctx.wait_for("$ playing")
    time.sleep(0.3)
    # A save caught half way: the header promises more data than the file holds.
    write(ctx, new[:len(new) // 2])
    at = ctx.wait_for("$ reload 1 ", after=at)
    time.sleep(0.3)
    write(ctx, new)


def check(ctx):
    samples = so.read(ctx)
    found = so.segments(samples)
    # The old loop plays on through the failed reload; the complete file's sound follows it
    # within a frame or two.
    assert found and all(b[0] - a[1] < 0.05 for a, b in zip(found, found[1:])), \
        "audible: " + so.describe(found)
    start, end = found[0][0], found[-1][1]
    kinds = ""
    t = start
    while t + STEP <= end:
        low = so.tone_level(samples, t, t + STEP, 300)
        high = so.tone_level(samples, t, t + STEP, 500)
        kinds += "o" if low > 0.38 and high < 0.02 else "n" if high > 0.38 and low < 0.02 else "-"
        t += STEP
    # Old sound, a step or two where the two meet, then the new sound to the end.
    assert re.fullmatch(r"o{6,}-{0,2}n{4,}", kinds), \
        "old (o), new (n) and neither or both (-) by %d ms: %s" % (STEP * 1000, kinds)
