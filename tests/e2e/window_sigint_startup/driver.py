# SIGINT arrives before the main loop has pumped the window once.
import signal


def drive(ctx):
    ctx.wait_for("$ Initialise started\n")
    ctx.proc.send_signal(signal.SIGINT)
