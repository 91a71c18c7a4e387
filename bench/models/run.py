#!/usr/bin/env python3
"""Model benchmark, both halves in one run on the same machine:

1. Load: a binary FBX of about 100,000 triangles (written by the test fixtures script), imported
   by Assimp alone (bench_model_import: the library's own import, the floor under any loader on
   it) and loaded by the engine (ContentManager.load: import, one vertex per corner, tangents,
   the GPU buffers), each repeated; the ratio of the medians is the engine's cost over the floor.
2. Draw: 200 model elements of a 2,000-triangle model, frame times with vsync off.

Without a DISPLAY the engine runs through xvfb-run on a 1920 x 1080 screen.

By hand: python3 bench/models/run.py --engine build/moxtrell --import build/bench/models/bench_model_import
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
sys.path.insert(0, os.path.dirname(HERE))
import fbx_files  # noqa: E402
import peers  # noqa: E402

SUMMARY = re.compile(r"runs (\d+) mean_ms ([\d.]+) median_ms ([\d.]+) min_ms ([\d.]+)")


def run_engine(engine, game, mode, extra):
    match = peers.run_game(engine, game, mode, extra, r"\$ bench %s (.*)" % mode, 1800)
    values = SUMMARY.search(match.group(1)).groups()
    return float(values[2]), float(values[3])


def run_import(tool, path, repeats):
    result = subprocess.run([tool, path, str(repeats)], capture_output=True, text=True, timeout=1800)
    match = re.search(r"median_ms ([\d.]+) min_ms ([\d.]+)", result.stdout)
    if result.returncode != 0 or match is None:
        raise SystemExit("the import run failed: %s%s" % (result.stdout, result.stderr))
    return float(match.group(1)), float(match.group(2))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default="build/moxtrell")
    parser.add_argument("--import", dest="tool", default="build/bench/models/bench_model_import")
    parser.add_argument("--work", default="build/bench_models")
    parser.add_argument("--loads", type=int, default=9)
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--triangles", type=int, default=100000)
    args = parser.parse_args()

    game = os.path.abspath(args.work)
    shutil.rmtree(game, ignore_errors=True)
    os.makedirs(game)
    shutil.copy(os.path.join(HERE, "main.js"), game)
    shutil.copytree(os.path.join(HERE, "..", "..", "tests", "fonts"), os.path.join(game, "fonts"))
    large = os.path.join(game, "large.fbx")
    fbx_files.write(large, [fbx_files.Model("large", fbx_files.grid(args.triangles))], binary=True)
    fbx_files.write(os.path.join(game, "small.fbx"), [fbx_files.Model("small", fbx_files.grid(2000))], binary=True)
    engine = os.path.abspath(args.engine)

    # Import, engine, import again: a machine whose load changes during the run shows in the
    # two import medians.
    print(peers.machine())
    print("load average at the start %.2f" % peers.wait_quiet())
    before = run_import(os.path.abspath(args.tool), large, args.loads)
    load = run_engine(engine, game, "load", ["-bench_loads", str(args.loads)])
    after = run_import(os.path.abspath(args.tool), large, args.loads)
    floor = min(before[0], after[0])
    print("load of a %d-triangle binary FBX, %d runs each (milliseconds)" % (fbx_files_triangles(args), args.loads))
    print("%-34s %9s %9s" % ("", "median", "min"))
    print("%-34s %9.1f %9.1f" % ("Assimp's own import (before)", before[0], before[1]))
    print("%-34s %9.1f %9.1f" % ("engine load (ContentManager.load)", load[0], load[1]))
    print("%-34s %9.1f %9.1f" % ("Assimp's own import (after)", after[0], after[1]))
    print("engine / Assimp (medians, lower import): %.2f" % (load[0] / floor))

    draw = run_engine(engine, game, "draw", ["-bench_frames", str(args.frames)])
    print("200 model elements of %d triangles, %d frames: median %.2f ms, min %.2f ms" %
          (2 * int((2000 / 2) ** 0.5) ** 2, args.frames, draw[0], draw[1]))


def fbx_files_triangles(args):
    return 2 * int((args.triangles / 2) ** 0.5) ** 2


if __name__ == "__main__":
    main()
