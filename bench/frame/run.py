#!/usr/bin/env python3
"""Measures what a frame costs: an empty frame (clear and present only) and a frame with one
full-window render target drawn through the built-in post-processing, at 640 x 480 and 1280 x 720;
then, at 640 x 480, 10,000 small widgets each on its own ("flat") and the same widgets each hung
from the one before ("chain", 10,000 deep), and how the two compare.

Each run starts the engine on a copy of this folder with the command-line variables bench_mode,
bench_width, bench_height and bench_frames, and reads the line the game logs at the end. Without
a DISPLAY the runs go through xvfb-run on a 1920 x 1080 screen.

By hand: python3 bench/frame/run.py --engine build/moxtrell [--frames 600]
"""
import argparse
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import peers  # noqa: E402

CASES = [("empty", 640, 480), ("empty", 1280, 720), ("target", 640, 480), ("target", 1280, 720),
         ("flat", 640, 480), ("chain", 640, 480)]
LINE = re.compile(r"\$ bench (\w+) (\d+)x(\d+) frames (\d+) mean_ms ([\d.]+) median_ms ([\d.]+) "
                  r"min_ms ([\d.]+) p90_ms ([\d.]+)")


def run_case(engine, game, mode, width, height, frames):
    extra = ["-bench_width", str(width), "-bench_height", str(height), "-bench_frames", str(frames)]
    match = peers.run_game(engine, game, mode, extra, LINE, 600)
    return [float(value) for value in match.groups()[4:]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default="build/moxtrell")
    parser.add_argument("--work", default="build/bench_frame")
    parser.add_argument("--frames", type=int, default=600)
    args = parser.parse_args()

    game = os.path.abspath(args.work)
    shutil.rmtree(game, ignore_errors=True)
    here = os.path.dirname(os.path.abspath(__file__))
    shutil.copytree(here, game, ignore=shutil.ignore_patterns("CMakeLists.txt", "run.py", "__pycache__"))
    fonts = os.path.join(here, "..", "..", "tests", "fonts")
    if os.path.isdir(fonts):
        shutil.copytree(fonts, os.path.join(game, "fonts"))
    # The widget cases draw the bunnymark's texture.
    shutil.copy(os.path.join(here, "..", "bunnymark", "game", "bunny.dds"), game)

    print("frame cost over %d frames (vsync off; milliseconds)" % args.frames)
    print("%-8s %-10s %9s %9s %9s %9s %9s" % ("frame", "size", "mean", "median", "min", "p90", "fps"))
    means = {}
    for mode, width, height in CASES:
        mean, median, minimum, p90 = run_case(os.path.abspath(args.engine), game, mode, width, height,
                                              args.frames)
        means[mode] = mean
        print("%-8s %-10s %9.3f %9.3f %9.3f %9.3f %9.1f" % (mode, "%dx%d" % (width, height), mean, median,
                                                             minimum, p90, 1000.0 / median))
    print("chain / flat (means): %.2f" % (means["chain"] / means["flat"]))


if __name__ == "__main__":
    main()
