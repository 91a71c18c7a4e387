#!/usr/bin/env python3
"""Measures a lit 256 x 256 terrain: frames that only draw it, frames that also set 1,000 heights
and flush, and frames that paint one brush stroke on top of that; then the time of saving the
three 2048 x 2048 maps as TIFF files and of loading them back.

Each mode is one run of the engine on a copy of this folder with the command-line variables
bench_mode and bench_frames; the game logs one line at the end. The modes run one after the
other, alternating, repeats times, and the table gives the median of the runs. Without a
DISPLAY the runs go through xvfb-run on a 1920 x 1080 screen.

By hand: python3 bench/terrain/run.py --engine build/moxtrell [--frames 120] [--repeats 3]

With --memory it runs the game in memory/ instead: one terrain of each size of --sizes made in
Initialise, the process quitting before its first frame, and prints each run's peak resident
size beside the bytes of the grid's vertex and index lists.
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


def list_bytes(size):
    """Bytes of a size x size grid's vertex list (76 bytes a vertex) and index list."""
    return size * size * 76 + (size - 1) * (size - 1) * 6 * 4 if size > 0 else 0


def memory(engine, work, sizes, repeats):
    game = os.path.abspath(work + "_memory")
    shutil.rmtree(game, ignore_errors=True)
    here = os.path.dirname(os.path.abspath(__file__))
    shutil.copytree(os.path.join(here, "memory"), game)
    shutil.copytree(os.path.join(here, "..", "..", "tests", "fonts"), os.path.join(game, "fonts"))
    line = re.compile(r"bench memory terrain (\d+) x (\d+) width (\d+)")
    peaks = {}
    for _ in range(repeats):
        for size in sizes:
            match, peak = peers.run_game_measured(engine, game, "memory", ["-bench_size", str(size)], line, 900)
            if int(match.group(3)) != size:
                raise SystemExit("the terrain of %d was not made: %s" % (size, match.group(0)))
            peaks.setdefault(size, []).append(peak / 1024.0)
    base = statistics.median(peaks[sizes[0]])
    print("peak resident size of a game that makes one terrain and quits, median of %d runs (MiB)" % repeats)
    print("| terrain | vertex + index lists | peak RSS | over %d x %d | over / lists |" % (sizes[0], sizes[0]))
    print("|---|---|---|---|---|")
    for size in sizes:
        peak = statistics.median(peaks[size])
        lists = list_bytes(size) / 1048576.0
        over = peak - base
        ratio = "%.2f" % (over / (lists - list_bytes(sizes[0]) / 1048576.0)) if size > sizes[0] else "-"
        print("| %d x %d | %.1f | %.1f | %.1f | %s |" % (size, size, lists, peak, over, ratio))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default="build/moxtrell")
    parser.add_argument("--work", default="build/bench_terrain")
    parser.add_argument("--frames", type=int, default=120)
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--memory", action="store_true", help="peak resident size instead of frame times")
    parser.add_argument("--sizes", default="256,2048",
                        help="with --memory: terrain sizes, the first the one the others are measured over")
    args = parser.parse_args()
    if args.memory:
        memory(os.path.abspath(args.engine), args.work, [int(size) for size in args.sizes.split(",")], args.repeats)
        return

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
