#!/usr/bin/env python3
"""Measures a lit 256 x 256 terrain: frames that only draw it, frames that also set 1,000 heights
and flush, and frames that paint one brush stroke on top of that; then the time of saving the
three 2048 x 2048 maps as TIFF files and of loading them back.

Each mode is one run of the engine on a copy of this folder with the command-line variables
bench_mode and bench_frames; the game logs one line at the end. The modes run one after the
other, alternating, repeats times, and the table gives the median of the runs. Without a
DISPLAY the runs go through xvfb-run on a 1920 x 1080 screen.

By hand: python3 bench/terrain/run.py --engine build/moxtrell [--frames 120] [--repeats 3]
"""
import argparse
import os
import re
import shutil
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import peers  # noqa: E402

MODES = ("draw", "heights", "stroke")
LINE = re.compile(r"\$ bench (\w+) frames (\d+) mean_ms ([\d.]+) median_ms ([\d.]+) save_ms ([\d.]+) "
                  r"load_ms ([\d.]+)")


def run_mode(engine, game, mode, frames):
    match = peers.run_game(engine, game, mode, ["-bench_frames", str(frames)], LINE, 900)
    return [float(value) for value in match.groups()[2:]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default="build/moxtrell")
    parser.add_argument("--work", default="build/bench_terrain")
    parser.add_argument("--frames", type=int, default=120)
    parser.add_argument("--repeats", type=int, default=3)
    args = parser.parse_args()

    game = os.path.abspath(args.work)
    shutil.rmtree(game, ignore_errors=True)
    here = os.path.dirname(os.path.abspath(__file__))
    shutil.copytree(here, game, ignore=shutil.ignore_patterns("CMakeLists.txt", "run.py", "README.md",
                                                               "__pycache__"))
    fonts = os.path.join(here, "..", "..", "tests", "fonts")
    if os.path.isdir(fonts):
        shutil.copytree(fonts, os.path.join(game, "fonts"))

    results = {mode: [] for mode in MODES}
    for _ in range(args.repeats):
        for mode in MODES:
            results[mode].append(run_mode(os.path.abspath(args.engine), game, mode, args.frames))

    def median(mode, column):
        return statistics.median(run[column] for run in results[mode])

    draw = median("draw", 1)
    print("lit 256 x 256 terrain, %d frames a run, median of %d runs (vsync off; milliseconds)"
          % (args.frames, args.repeats))
    print("| frame | mean | median | median / draw only |")
    print("|---|---|---|---|")
    labels = {"draw": "draw only", "heights": "1,000 setHeight + flush", "stroke": "1,000 setHeight + flush + one stroke"}
    for mode in MODES:
        print("| %s | %.2f | %.2f | %.2f |" % (labels[mode], median(mode, 0), median(mode, 1), median(mode, 1) / draw))
    print("| save (three TIFF files) | | %.0f | |" % statistics.median(r[2] for m in MODES for r in results[m]))
    print("| load (three TIFF files) | | %.0f | |" % statistics.median(r[3] for m in MODES for r in results[m]))


if __name__ == "__main__":
    main()
