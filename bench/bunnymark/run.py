#!/usr/bin/env python3
"""Runs the engine's bunnymark and the same bunnymark in LÖVE 11.4 on this machine, in turn,
several times, and prints the table of the median mean frame times.

    python3 bench/bunnymark/run.py [--engine build/moxtrell] [--runs 3]

Needs Xvfb (xvfb-run) and the Debian package love; both render with Mesa's llvmpipe.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PATTERN = re.compile(r"bunnymark (\w+) N=(\d+) mean_frame_ms=([0-9.]+)")


def run(command, env):
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"] + command
    out = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=1800).stdout.decode("utf-8", "replace")
    results = {}
    for name, n, ms in PATTERN.findall(out):
        results[int(n)] = float(ms)
    if not results:
        sys.stdout.write(out[-4000:])
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default=os.path.join(HERE, "..", "..", "build", "moxtrell"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", vblank_mode="0")
    has_love = shutil.which("love") is not None
    if not has_love:
        print("love is not installed (apt-get install love): engine numbers only")
    # In turn, alternating which goes first, so that both meet the same load; medians per N.
    engine_runs, love_runs = [], []
    for i in range(args.runs):
        order = [("engine", [os.path.abspath(args.engine), "-src_directory", os.path.join(HERE, "game")]),
                 ("love", ["love", os.path.join(HERE, "love")])]
        if i % 2:
            order.reverse()
        for name, command in order:
            if name == "engine":
                engine_runs.append(run(command, env))
            elif has_love:
                love_runs.append(run(command, env))

    def median(runs, n):
        values = sorted(r[n] for r in runs if n in r)
        return values[len(values) // 2] if values else None

    ns = sorted(set(n for r in engine_runs + love_runs for n in r))
    print("medians of %d runs each, interleaved; load average at the end %.1f" % (args.runs, os.getloadavg()[0]))
    print("| N | Moxtrell ms/frame | LÖVE 11.4 ms/frame | Moxtrell / LÖVE |")
    print("|---|---|---|---|")
    for n in ns:
        e, l = median(engine_runs, n), median(love_runs, n)
        ratio = "%.2f" % (e / l) if e is not None and l else "-"
        print("| %d | %s | %s | %s |" % (n, "%.2f" % e if e is not None else "-", "%.2f" % l if l is not None else "-",
                                        ratio))


if __name__ == "__main__":
    main()
