import sound_output as so

drive = so.follow


def check(ctx):
    samples = so.read(ctx)
    steps = so.steps(ctx)
    found = so.segments(samples)
    assert len(found) == 2, "audible: " + so.describe(found)
    (a0, a1), (b0, b1) = found
    so.near_step("loops start", a0, steps["play"])
    so.near_step("loops stop", a1, steps["stop"])
    for frequency in (300, 500):
        so.near("loop at %d Hz" % frequency, so.tone_level(samples, a0 + 0.02, a1 - 0.02, frequency),
                0.4, 0.02)
    so.near_step("played again", b0, steps["again"])
    so.near("second play length", b1 - b0, 0.3, 0.003)
    so.near("second play level", so.tone_level(samples, b0 + 0.02, b1 - 0.02, 300), 0.4, 0.02)
    assert so.tone_level(samples, b0, b1, 500) < 0.01, "the stopped loop came back"
