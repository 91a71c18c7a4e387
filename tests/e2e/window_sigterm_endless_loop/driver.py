"""Sends SIGTERM while Update loops for good."""
import os
import signal


def drive(ctx):
    ctx.wait_for("$ looping in frame 3\n")
    ctx.proc.send_signal(signal.SIGTERM)


def check(ctx):
    with open(os.path.join(ctx.game, "save.txt")) as f:
        assert f.read() == "frames 3", "Shutdown did not save"
