"""The floods stop near the limit: the engine never grew far past its heap's size."""
import resource


def check(ctx):
    # The engine is the only child this runner has waited for; its peak resident size, in KiB.
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024
    assert peak < 1024 ** 3, "the engine grew to %d MB" % (peak // 1024 ** 2)
