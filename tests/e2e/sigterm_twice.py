"""Two SIGTERMs sent back to back, as GNU timeout sends them; Shutdown's save must be made."""
import os
import signal


def send(ctx, line):
    ctx.wait_for(line)
    os.kill(ctx.proc.pid, signal.SIGTERM)
    os.kill(ctx.proc.pid, signal.SIGTERM)


def check(ctx):
    path = os.path.join(ctx.game, "save.txt")
    assert os.path.exists(path), "Shutdown did not save"
    with open(path) as f:
        assert f.read() == "saved", "Shutdown's save is incomplete"
