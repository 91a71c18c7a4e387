"""The exception of the four frames after the first is only counted, in one line a second."""
from repeats import repeats


def check(ctx):
    counted = repeats(ctx.output(), "! ReferenceError: missingFunction is not defined, at Game.Update (main.js:8:3)")
    assert counted == 4, "the repeat lines count %d repeats, expected 4" % counted
