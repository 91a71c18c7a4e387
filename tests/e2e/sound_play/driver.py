import sound_output as so

drive = so.follow


def check(ctx):
    samples = so.read(ctx)
    steps = so.steps(ctx)
    found = so.segments(samples)
    assert len(found) == 1, "audible: " + so.describe(found)
    start, end = found[0]
    so.near_step("play starts", start, steps["play"])
    so.near("length", end - start, 0.3, 0.003)
    so.near("level", so.tone_level(samples, start + 0.02, start + 0.28, 300), 0.4, 0.02)
    assert len(samples) / so.RATE > end + 0.3, "the recording ends too soon after the sound"
