import sound_output as so

drive = so.follow
# The level of each play, as a share of the play at full volume; None: not heard.
EXPECTED = [("full", 1.0), ("half", 0.5), ("nan", 0.5), ("high", 1.0), ("low", None),
            ("bounds", 0.25)]


def check(ctx):
    samples = so.read(ctx)
    steps = so.steps(ctx)
    found = so.segments(samples)
    heard = [(name, share) for name, share in EXPECTED if share is not None]
    assert len(found) == len(heard), "audible: " + so.describe(found)
    first = found[0][0]
    full = so.tone_level(samples, first + 0.02, first + 0.28, 300)
    so.near("full level", full, 0.4, 0.02)
    for (name, share), (start, end) in zip(heard, found):
        so.near_step(name + " starts", start, steps[name])
        so.near(name + " length", end - start, 0.3, 0.003)
        so.near(name + " level", so.tone_level(samples, start + 0.02, start + 0.28, 300) / full,
                share, 0.01)
