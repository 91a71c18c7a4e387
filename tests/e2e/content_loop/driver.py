"""Samples the engine's resident memory between two points of the load-and-unload loop."""


def rss_kib(ctx):
    try:
        with open("/proc/%d/status" % ctx.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError as error:
        raise AssertionError("could not read the engine's memory: %s" % error)
    raise AssertionError("no VmRSS")


def under_address_sanitizer(ctx):
    try:
        with open("/proc/%d/maps" % ctx.proc.pid) as f:
            return "libasan" in f.read()
    except OSError:
        return False


def drive(ctx):
    at = ctx.wait_for("$ frame 500", timeout=120)
    first = rss_kib(ctx)
    ctx.wait_for("$ frame 2500", timeout=120, after=at)
    last = rss_kib(ctx)
    # Two thousand frames of loads and unloads; the V8 heap may still grow a step. Under the
    # address sanitizer freed memory waits in its quarantine, and the resident size swings by
    # tens of megabytes from one moment to the next without growing: only a large leak shows.
    # The case keeps that quarantine small (case.json), or its filling up to the sanitizer's
    # default 256 MB would read as growth.
    allowed = 65536 if under_address_sanitizer(ctx) else 8192
    assert last - first < allowed, "resident memory grew from %d KiB to %d KiB" % (first, last)
