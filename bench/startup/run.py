#!/usr/bin/env python3
"""Starts a game of one frame in the engine and the same game in LÖVE 11.4, in turn, several
times in one run on one virtual display, and prints the medians as a table:

  whole process   from starting the program until it has exited
  first frame     from starting the program until its first frame has been presented (the
                  engine's "Shutting down" line, LÖVE's love.quit line: both come right after
                  the first present)
  peak RSS        the largest resident size the kernel saw (wait4's ru_maxrss)
  CPU time        user and system time of all the program's threads (less swayed by a loaded
                  machine than the wall times)

    python3 bench/startup/run.py [--engine build/moxtrell] [--runs 10]

The engine's shader cache is kept in a folder of this run; its first start fills it (that start
is reported apart as the cold start and left out of the medians). Needs Xvfb and the package love.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.dirname(HERE))
import peers  # noqa: E402


def start_display():
    if os.environ.get("DISPLAY"):
        return None, os.environ["DISPLAY"]
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def run_once(command, env, marker, cwd):
    """Returns (whole-process seconds, first-frame seconds, peak RSS in MiB, CPU seconds, output)."""
    start = time.perf_counter()
    proc = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    first = [None]
    chunks = []

    def read():
        seen = b""
        for chunk in iter(lambda: proc.stdout.read1(65536), b""):
            chunks.append(chunk)
            seen += chunk
            if first[0] is None and marker in seen:
                first[0] = time.perf_counter() - start

    reader = threading.Thread(target=read)
    reader.start()
    _, status, usage = os.wait4(proc.pid, 0)
    whole = time.perf_counter() - start
    reader.join()
    proc.returncode = os.waitstatus_to_exitcode(status)
    output = b"".join(chunks).decode("utf-8", "replace")
    if proc.returncode != 0 or first[0] is None:
        sys.stdout.write(output[-3000:])
        raise SystemExit("%s failed (exit %d)" % (command[0], proc.returncode))
    return whole, first[0], usage.ru_maxrss / 1024.0, usage.ru_utime + usage.ru_stime, output


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "moxtrell"))
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    if not shutil.which("love"):
        raise SystemExit("love is not installed (apt-get install love)")

    work = tempfile.mkdtemp(prefix="moxtrell-startup-")
    game = os.path.join(work, "game")
    shutil.copytree(os.path.join(HERE, "game"), game)
    os.makedirs(os.path.join(game, "fonts"))
    shutil.copy(os.path.join(ROOT, "tests", "fonts", "arial.ttf"), os.path.join(game, "fonts", "arial.ttf"))

    server, display = start_display()
    try:
        base = dict(os.environ, DISPLAY=display, vblank_mode="0")
        # Both without a sound card: SDL's dummy output for the engine, OpenAL's null output for LÖVE.
        engine_env = dict(base, SDL_AUDIODRIVER="dummy", MOXTRELL_SHADER_CACHE=os.path.join(work, "cache"))
        love_env = dict(base, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
        engine = [os.path.abspath(args.engine), "-src_directory", game]
        love = ["love", os.path.join(HERE, "love")]

        cold = run_once(engine, engine_env, b"$ Shutting down\n", work)
        results = {"engine": [], "love": []}
        loads = []
        for i in range(args.runs):
            loads.append(peers.wait_quiet())
            # Alternate which goes first, so that neither always finds the other's caches warm.
            order = [("engine", engine, engine_env, b"$ Shutting down\n"), ("love", love, love_env, b"quit after")]
            if i % 2:
                order.reverse()
            for name, command, env, marker in order:
                results[name].append(run_once(command, env, marker, work)[:4])
    finally:
        if server is not None:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)

    def median(name, index):
        return statistics.median(r[index] for r in results[name])

    print(peers.machine())
    print("medians of %d runs each, in turn; %s" % (args.runs, peers.loads_line(loads)))
    print()
    print("| | Moxtrell | LÖVE 11.4 | Moxtrell / LÖVE |")
    print("|---|---|---|---|")
    rows = [("whole process (s)", 0, "%.3f"), ("first frame presented (s)", 1, "%.3f"), ("peak RSS (MiB)", 2, "%.1f"),
            ("CPU time (s)", 3, "%.3f")]
    for label, index, form in rows:
        e, l = median("engine", index), median("love", index)
        print("| %s | %s | %s | %.2f |" % (label, form % e, form % l, e / l))
    print()
    print("cold start (empty shader cache): whole process %.3f s, first frame %.3f s, peak RSS %.1f MiB"
          % cold[:3])


if __name__ == "__main__":
    main()
