import sound_output as so

drive = so.follow


def check(ctx):
    samples = so.read(ctx)
    steps = so.steps(ctx)
    found = so.segments(samples)
    assert len(found) == 3, "audible: " + so.describe(found)
    (a0, a1), (b0, b1), (c0, c1) = found
    # The ramp: heard until the pause, silent while paused, and only its rest after.
    so.near_step("ramp starts", a0, steps["play"])
    so.near_step("pause", a1, steps["pause"])
    so.near_step("resume", b0, steps["resume"])
    so.near("whole ramp heard", (a1 - a0) + (b1 - b0), 0.4, 0.004)
    so.near("level goes on where it was", so.peak(samples, b0, b0 + 0.01),
            so.peak(samples, a1 - 0.01, a1), 0.03)
    assert so.tone_level(samples, a0, b1, 500) < 0.01, "the sound in the paused group was heard"
    # The sound started into the paused group plays whole once that group resumes.
    so.near_step("held sound starts", c0, steps["release"])
    so.near("held sound length", c1 - c0, 0.3, 0.003)
    so.near("held sound level", so.tone_level(samples, c0 + 0.02, c1 - 0.02, 500), 0.4, 0.02)
