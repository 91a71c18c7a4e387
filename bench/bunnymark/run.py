#!/usr/bin/env python3
"""Runs the engine's bunnymark and the same bunnymark in LÖVE 11.4 on this machine, one after
the other on one virtual display, and prints the table of mean frame times.

    python3 bench/bunnymark/run.py [--engine build/moxtrell]

Needs Xvfb (xvfb-run) and the Debian package love; both render with Mesa's llvmpipe.
"""
import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import peers  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default=os.path.join(HERE, "..", "..", "build", "moxtrell"))
    args = parser.parse_args()
    engine = peers.run([os.path.abspath(args.engine), "-src_directory", os.path.join(HERE, "game")], "bunnymark")
    love = {}
    if shutil.which("love"):
        love = peers.run(["love", os.path.join(HERE, "love")], "bunnymark")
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
