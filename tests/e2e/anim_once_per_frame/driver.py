# An anim long enough that no animation wraps within the case, however slow its frames: at 30
# frames a second, 4,000 frames outlast the case's time limit.
import json
import os


def prepare(game):
    frames = [{"x": 8 * (i % 4), "y": 0, "width": 8, "height": 8, "wait": 0} for i in range(4000)]
    with open(os.path.join(game, "long.json"), "w") as f:
        json.dump(frames, f)
