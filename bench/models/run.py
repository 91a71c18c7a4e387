#!/usr/bin/env python3
"""Model benchmark, both halves in one run on the same machine:

1. Load: a binary FBX of about 100,000 triangles (written by the test fixtures script), imported
   by Assimp alone (bench_model_import: the library's own import, the floor under any loader on
   it) and loaded by the engine (ContentManager.load: import, one vertex per corner, tangents,
   the GPU buffers), each repeated; the ratio of the medians is the engine's cost over the floor.
   Five runs (--runs) one after the other, each once the load average is below 2, each run's
   medians given with the spread of its loads.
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

SUMMARY = re.compile(r"median_ms ([\d.]+) min_ms ([\d.]+) max_ms ([\d.]+)")


def run_engine(engine, game, mode, extra):
    """Median, minimum and maximum in ms of what the game timed."""
    match = peers.run_game(engine, game, mode, extra, r"\$ bench %s (.*)" % mode, 1800)
    return tuple(float(v) for v in SUMMARY.search(match.group(1)).groups())


def run_import(tool, path, repeats):
    """Median, minimum and maximum in ms of Assimp's imports."""
    result = subprocess.run([tool, path, str(repeats)], capture_output=True, text=True, timeout=1800)
    match = SUMMARY.search(result.stdout)
    if result.returncode != 0 or match is None:
        raise SystemExit("the import run failed: %s%s" % (result.stdout, result.stderr))
    return tuple(float(v) for v in match.groups())


def spread(values):
    """A median with the spread of the loads around it, in ms."""
    return "%.1f (%.1f to %.1f)" % values


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default="build/moxtrell")
    parser.add_argument("--import", dest="tool", default="build/bench/models/bench_model_import")
    parser.add_argument("--work", default="build/bench_models")
    parser.add_argument("--loads", type=int, default=9)
    parser.add_argument("--runs", type=int, default=5)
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

    # Each run: import, engine, import again, so that a machine whose load changes during the
    # run shows in the two import medians; every run waits for a quiet machine first.
    print(peers.machine())
    rows = []
    loads = []
    for run in range(args.runs):
        loads.append(peers.wait_quiet())
        before = run_import(os.path.abspath(args.tool), large, args.loads)
        load = run_engine(engine, game, "load", ["-bench_loads", str(args.loads)])
        after = run_import(os.path.abspath(args.tool), large, args.loads)
        rows.append((loads[-1], before, load, after, load[0] / min(before[0], after[0])))
        print("run %d at load %.2f: import %s, engine %s, import %s, engine / Assimp %.2f" %
              (run + 1, loads[-1], spread(before), spread(load), spread(after), rows[-1][4]))
        sys.stdout.flush()
    print()
    print("load of a %d-triangle binary FBX, %d loads a program a run; median (min to max) in ms; %s" %
          (fbx_files_triangles(args), args.loads, peers.loads_line(loads)))
    print("| run | load at the start | Assimp's import (before) | engine load (ContentManager.load) | "
          "Assimp's import (after) | engine / Assimp, medians (lower import) |")
    print("|---|---|---|---|---|---|")
    for run, (start, before, load, after, ratio) in enumerate(rows):
        print("| %d | %.2f | %s | %s | %s | %.2f |" % (run + 1, start, spread(before), spread(load), spread(after), ratio))
    print("engine / Assimp over the runs: %.2f to %.2f" % (min(r[4] for r in rows), max(r[4] for r in rows)))

    draw = run_engine(engine, game, "draw", ["-bench_frames", str(args.frames)])
    print("200 model elements of %d triangles, %d frames: median %.2f ms, min %.2f ms, max %.2f ms" %
          (2 * int((2000 / 2) ** 0.5) ** 2, args.frames, draw[0], draw[1], draw[2]))


def fbx_files_triangles(args):
    return 2 * int((args.triangles / 2) ** 0.5) ** 2


if __name__ == "__main__":
    main()
