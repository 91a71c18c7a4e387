#!/usr/bin/env python3
"""Runs the engine's text bench and the same scene in LÖVE 11.4 on this machine, alternately on
one virtual display (three runs of each by default), and prints each run's mean frame times and
their ratio.

    python3 bench/text/run.py [--engine build/moxtrell] [--runs 3]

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
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if not shutil.which("love"):
        print("love is not installed (apt-get install love): engine numbers only")
    print("| run | Moxtrell ms/frame | LÖVE 11.4 ms/frame | LÖVE / Moxtrell |")
    print("|---|---|---|---|")
    for number in range(1, args.runs + 1):
        engine = peers.run([os.path.abspath(args.engine), "-src_directory", os.path.join(HERE, "game")],
                           "textbench").get(500)
        love = peers.run(["love", os.path.join(HERE, "love")], "textbench").get(500) if shutil.which("love") else None
        ratio = "%.2f" % (love / engine) if engine and love else "-"
        print("| %d | %s | %s | %s |" % (number, "%.2f" % engine if engine else "-", "%.2f" % love if love else "-",
                                         ratio))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
