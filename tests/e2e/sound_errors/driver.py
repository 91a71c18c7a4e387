import sound_output as so

drive = so.follow


def check(ctx):
    samples = so.read(ctx)
    steps = so.steps(ctx)
    found = so.segments(samples)
    assert len(found) == 1, "audible: " + so.describe(found)
    start, end = found[0]
    so.near_step("the one play heard is the last", start, steps["heard"])
    so.near("its length", end - start, 0.3, 0.003)
    so.near("its tone", so.tone_level(samples, start + 0.02, end - 0.02, 500), 0.4, 0.02)
