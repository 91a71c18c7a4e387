# An anim long enough that no animation wraps within the case: 2,000 frames of the strip.
import json
import os


def prepare(game):
    frames = [{"x": 8 * (i % 4), "y": 0, "width": 8, "height": 8, "wait": 0} for i in range(2000)]
    with open(os.path.join(game, "long.json"), "w") as f:
        json.dump(frames, f)
