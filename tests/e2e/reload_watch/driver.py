"""Changes watched files in two rounds while the script holds the frame, so each round meets one poll."""

import os
import time


def path(ctx, name):
    return os.path.join(ctx.game, name)


def write(ctx, name, text):
    with open(path(ctx, name), "w") as f:
        f.write(text)


def release(ctx, name):
    # Past the watch's settling time, so every change of the round is taken in the same poll.
    time.sleep(0.2)
    write(ctx, name, "")


def drive(ctx):
    at = ctx.wait_for("$ holding for go1.txt")
    write(ctx, "b.txt", "b2")
    write(ctx, "a.txt", "a2")
    write(ctx, "level.json", '[{"type": "vantle", "path": "never.json"}]')
    release(ctx, "go1.txt")
    at = ctx.wait_for("$ holding for go2.txt", after=at)
    # Only the time changes, and to an earlier one: still a change.
    stat = os.stat(path(ctx, "a.txt"))
    os.utime(path(ctx, "a.txt"), (stat.st_atime - 100, stat.st_mtime - 100))
    write(ctx, "gone.json", "[]\n")
    write(ctx, "late.json", "[]\n")
    release(ctx, "go2.txt")
