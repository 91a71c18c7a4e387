"""What the benchmarks that measure the engine beside a peer program share: running a program on
one virtual display (Xvfb when there is no display) and reading the mean frame times it prints
as "<bench> <program> N=<n> mean_frame_ms=<ms>" lines."""
import os
import re
import subprocess
import sys

# Both programs render with Mesa's llvmpipe; vblank_mode=0 keeps Mesa from waiting for it.
ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", vblank_mode="0")


def run(command, bench):
    """The mean frame times by N that the command printed for the bench."""
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"] + command
    out = subprocess.run(command, env=ENV, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=1800).stdout.decode("utf-8", "replace")
    results = {}
    for n, ms in re.findall(r"%s \w+ N=(\d+) mean_frame_ms=([0-9.]+)" % re.escape(bench), out):
        results[int(n)] = float(ms)
    if not results:
        sys.stdout.write(out[-4000:])
    return results
