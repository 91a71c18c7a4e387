"""Two SIGTERMs, one right after the other, at the engine's first line."""
import sigterm_twice


def drive(ctx):
    sigterm_twice.send(ctx, "$ Moxtrell_")


check = sigterm_twice.check
