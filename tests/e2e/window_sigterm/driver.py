# A game stopped with SIGTERM while its loop runs.
import signal


def drive(ctx):
    ctx.wait_for("$ ready\n")
    ctx.proc.send_signal(signal.SIGTERM)
