import sound_output as so

drive = so.follow


def check(ctx):
    samples = so.read(ctx)
    steps = so.steps(ctx)
    found = so.segments(samples)
    assert len(found) == 1, "audible: " + so.describe(found)
    start, end = found[0]
    so.near_step("both start", start, steps["play"])
    so.near_step("heard until the second stop", end, steps["stop-high"])
    margin = so.STEP_TOLERANCE
    both = (start + 0.02, steps["stop-low"].earliest - margin)
    alone = (steps["stop-low"] + margin, end - 0.02)
    so.near("first group while both play", so.tone_level(samples, *both, 300), 0.4, 0.02)
    so.near("second group while both play", so.tone_level(samples, *both, 500), 0.2, 0.01)
    assert so.tone_level(samples, *alone, 300) < 0.01, "the stopped group is still heard"
    so.near("second group alone", so.tone_level(samples, *alone, 500), 0.2, 0.01)
