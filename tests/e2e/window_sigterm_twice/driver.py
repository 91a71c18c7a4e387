"""A SIGTERM, and a second one as soon as the game has taken the first and runs Shutdown."""
import os
import signal

import sigterm_twice


def drive(ctx):
    at = ctx.wait_for("$ ready\n")
    os.kill(ctx.proc.pid, signal.SIGTERM)
    ctx.wait_for("$ Shutdown started\n", after=at)
    os.kill(ctx.proc.pid, signal.SIGTERM)
    with open(os.path.join(ctx.game, "second_sent"), "w"):
        pass


check = sigterm_twice.check
