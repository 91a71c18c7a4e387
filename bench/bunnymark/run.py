#!/usr/bin/env python3
"""Runs the engine's bunnymark and the same bunnymark in LÖVE 11.4 on this machine, one after
the other on one virtual display, and prints the table of mean frame times.

    python3 bench/bunnymark/run.py [--engine build/moxtrell]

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
    args = parser.parse_args()
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", vblank_mode="0")
    engine = run([os.path.abspath(args.engine), "-src_directory", os.path.join(HERE, "game")], env)
    love = {}
    if shutil.which("love"):
        love = run(["love", os.path.join(HERE, "love")], env)
    else:
        print("love is not installed (apt-get install love): engine numbers only")
    print("| N | Moxtrell ms/frame | LÖVE 11.4 ms/frame |")
    print("|---|---|---|")
    for n in sorted(set(engine) | set(love)):
        e = "%.2f" % engine[n] if n in engine else "-"
        l = "%.2f" % love[n] if n in love else "-"
        print("| %d | %s | %s |" % (n, e, l))


if __name__ == "__main__":
    main()
