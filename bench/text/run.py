#!/usr/bin/env python3
"""Runs the engine's text bench and the same scene in LÖVE 11.4 on this machine, in turn on one
virtual display (five runs of each by default, each pair once the load average is below 2), with
llvmpipe on all cores and on one thread, and prints the runs' mean frame times, their medians and
the ratio.

    python3 bench/text/run.py [--engine build/moxtrell] [--runs 5] [--threads all,1] [--scenes hud400,hud2000]

A scene is "all" (500 texts, every one re-set each frame, the default) or "hudN" (N labels,
every other one re-set each frame).

Needs Xvfb (xvfb-run) and the Debian package love; both render with Mesa's llvmpipe.

    python3 bench/text/run.py --memory [--chars 100,100000] [--runs 3]

runs the game in memory/ instead: one text of each length of --chars set in Initialise, the
process quitting before its first frame, and prints each run's peak resident size beside the
bytes of the text's vertex and index lists.
"""
import argparse
import os
import re
import shutil
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import peers  # noqa: E402


def list_bytes(chars):
    """Bytes of the vertex list (four corners of 76 bytes a character) and of the strip's index
    list (four a character and a joining pair between characters) of a text whose every
    character has a quad."""
    return chars * 4 * 76 + (chars * 6 - 2) * 4 if chars > 0 else 0


def memory(engine, lengths, runs):
    game = os.path.join(HERE, "..", "..", "build", "bench_text_memory")
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(os.path.join(HERE, "memory"), game)
    shutil.copytree(os.path.join(HERE, "game", "fonts"), os.path.join(game, "fonts"))
    game = os.path.abspath(game)
    line = re.compile(r"bench memory text (\d+) characters")
    peaks = {}
    for _ in range(runs):
        for chars in lengths:
            _, peak = peers.run_game_measured(engine, game, "memory", ["-bench_chars", str(chars)], line, 900)
            peaks.setdefault(chars, []).append(peak / 1024.0)
    base = statistics.median(peaks[lengths[0]])
    print("peak resident size of a game that sets one text and quits, median of %d runs (MiB)" % runs)
    print("| characters | vertex + index lists | peak RSS | over %d characters | over / lists |" % lengths[0])
    print("|---|---|---|---|---|")
    for chars in lengths:
        peak = statistics.median(peaks[chars])
        lists = list_bytes(chars) / 1048576.0
        ratio = "%.2f" % ((peak - base) / (lists - list_bytes(lengths[0]) / 1048576.0)) if chars > lengths[0] else "-"
        print("| %d | %.2f | %.1f | %.1f | %s |" % (chars, lists, peak, peak - base, ratio))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default=os.path.join(HERE, "..", "..", "build", "moxtrell"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--threads", default="all,1",
                        help="llvmpipe's threads for each frame table: all (its default) or a number")
    parser.add_argument("--scenes", default="all",
                        help="frame tables for: all (500 texts, all re-set) or hudN (N labels, half re-set)")
    parser.add_argument("--memory", action="store_true", help="peak resident size instead of frame times")
    parser.add_argument("--chars", default="100,100000",
                        help="with --memory: text lengths, the first the one the others are measured over")
    args = parser.parse_args()
    if args.memory:
        memory(os.path.abspath(args.engine), [int(chars) for chars in args.chars.split(",")], args.runs)
        return
    if not shutil.which("love"):
        print("love is not installed (apt-get install love): engine numbers only")
    print(peers.machine())
    for scene in args.scenes.split(","):
        count, extra, words = 500, [], []
        if scene.startswith("hud"):
            count = int(scene[3:])
            extra = ["-bench_count", str(count), "-bench_reset", "half"]
            words = [str(count), "half"]
        engine = [os.path.abspath(args.engine), "-src_directory", os.path.join(HERE, "game")] + extra
        love = ["love", os.path.join(HERE, "love")] + words
        for threads in args.threads.split(","):
            table(engine, love, args.runs, threads, scene, count)


def table(engine, love, runs_each, threads, scene, count):
    """One frame table: the scene's runs of both programs in turn, their medians and ratio."""
    results, title = peers.frames_in_turn(engine, love, "textbench", runs_each, threads)
    title = "scene %s; %s" % (scene, title)
    runs = {name: [r[count] for r in results[name] if count in r] for name in results}
    e = statistics.median(runs["engine"]) if runs["engine"] else None
    l = statistics.median(runs["love"]) if runs["love"] else None
    print()
    print(title)
    print("| | Moxtrell ms/frame | LÖVE 11.4 ms/frame | Moxtrell / LÖVE |")
    print("|---|---|---|---|")
    print("| runs | %s | %s | |" % (", ".join("%.2f" % v for v in runs["engine"]),
                                   ", ".join("%.2f" % v for v in runs["love"])))
    print("| median | %s | %s | %s |" % ("%.2f" % e if e else "-", "%.2f" % l if l else "-",
                                         "%.2f" % (e / l) if e and l else "-"))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
