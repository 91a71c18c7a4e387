#!/usr/bin/env python3
"""Runs the engine's bunnymark and the same bunnymark in LÖVE 11.4 on this machine, in turn,
several times, with llvmpipe on all cores and on one thread, and with the engine's sprite as the
one-level DDS file and as a PNG file (which gets a full mip chain), and prints the tables of the
median mean frame times.

    python3 bench/bunnymark/run.py [--engine build/moxtrell] [--runs 5] [--threads all,1] [--sprites dds,png]

Before each pair of runs it waits until the load average is below 2; the tables say what the
load was. Needs Xvfb (xvfb-run) and the Debian package love; both render with Mesa's llvmpipe.
"""
import argparse
import os
import shutil
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import peers  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default=os.path.join(HERE, "..", "..", "build", "moxtrell"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--threads", default="all,1",
                        help="llvmpipe's threads for each table: all (its default) or a number")
    parser.add_argument("--sprites", default="dds,png",
                        help="the engine's sprite for each table: dds (one level) or png (a mip chain)")
    args = parser.parse_args()
    if not shutil.which("love"):
        print("love is not installed (apt-get install love): engine numbers only")
    engine = [os.path.abspath(args.engine), "-src_directory", os.path.join(HERE, "game")]
    love = ["love", os.path.join(HERE, "love")]
    print(peers.machine())
    for threads, sprite in [(t, s) for t in args.threads.split(",") for s in args.sprites.split(",")]:
        runs, title = peers.frames_in_turn(engine + ["-bench_sprite", "bunny." + sprite], love, "bunnymark",
                                           args.runs, threads)
        title = "sprite bunny.%s; %s" % (sprite, title)

        def median(name, n):
            values = [r[n] for r in runs[name] if n in r]
            return statistics.median(values) if values else None

        print()
        print("medians; " + title)
        print("| N | Moxtrell ms/frame | LÖVE 11.4 ms/frame | Moxtrell / LÖVE |")
        print("|---|---|---|---|")
        for n in sorted(set(n for r in runs["engine"] + runs["love"] for n in r)):
            e, l = median("engine", n), median("love", n)
            print("| %d | %s | %s | %s |" % (n, "%.2f" % e if e is not None else "-",
                                            "%.2f" % l if l is not None else "-",
                                            "%.2f" % (e / l) if e is not None and l else "-"))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
