"""The floods stop near the limit: the engine never grew far past its heap's size."""
import resource

from run_case import sanitized


def check(ctx):
    # The address sanitizer's shadow and quarantine are memory of their own.
    if sanitized(ctx.proc.args[0]):
        return
    # The engine is the only child this runner has waited for; its peak resident size, in KiB.
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024
    assert peak < 1024 ** 3, "the engine grew to %d MB" % (peak // 1024 ** 2)
