"""The counts add up to every repeat, however they fell into seconds, and come at most about once
a second: three at most in the two and a half seconds of the flood, and one after it."""
import re

from repeats import repeats

ERROR = "! TypeError: Cannot read properties of undefined (reading 'frames'), at Game.Update (main.js:31:5)"
WARNING = "? Attempted to retrieve a non-existant render target 'Scene' (main.js:36)"
NO_TARGET = "? Attempted to render an invalid render target (main.js:39)"
TYPE_ERROR = "! (Quad.setScale) Expected 'number', but got 'string' for argument 1, at Game.Draw (main.js:38:36)"


def check(ctx):
    out = ctx.output()
    flood = int(re.search(r"\$ flood over after (\d+) throws in (\d+) frames", out).group(1))
    assert repeats(out, ERROR) == flood - 1, (repeats(out, ERROR), flood)
    # The warning and the type errors come in every frame of the flood, the first one's included.
    assert repeats(out, WARNING) == flood - 1, (repeats(out, WARNING), flood)
    assert repeats(out, NO_TARGET) == flood - 1, (repeats(out, NO_TARGET), flood)
    assert repeats(out, TYPE_ERROR) == 2 * (flood - 1), (repeats(out, TYPE_ERROR), flood)
    reports = re.findall(re.escape(ERROR) + r" \(repeated \d+ times?\)\n", out)
    assert 1 <= len(reports) <= 4, reports
    during = out[:out.index("$ flood over after ")]
    assert re.search(re.escape(ERROR) + r" \(repeated", during), "no count was written while the flood lasted"
