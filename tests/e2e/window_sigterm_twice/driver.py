"""Two SIGTERMs, one right after the other, once the game runs."""
import sigterm_twice


def drive(ctx):
    sigterm_twice.send(ctx, "$ ready\n")


check = sigterm_twice.check
