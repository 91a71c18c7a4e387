import sound_output as so

drive = so.follow


def check(ctx):
    samples = so.read(ctx)
    steps = so.steps(ctx)
    found = so.segments(samples)
    # One stretch from the looping play to the stop: the one-shot (a string for loop counts as
    # false) ends inside it, and nothing sounds after the stop.
    assert len(found) == 1, "audible: " + so.describe(found)
    start, end = found[0]
    so.near_step("loop starts", start, steps["loop"])
    so.near_step("loop ends", end, steps["stop"])
    assert end - start > 3 * 0.3, "the loop did not go past three lengths"
    so.near("level after the one-shot", so.tone_level(samples, end - 0.35, end - 0.05, 300), 0.4, 0.02)
