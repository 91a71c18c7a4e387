"""What the benchmarks share: running a program on one virtual display (Xvfb when there is no
display), reading the mean frame times a peer benchmark prints as
"<bench> <program> N=<n> mean_frame_ms=<ms>" lines, and running a benchmark game in the engine."""
import os
import re
import shutil
import subprocess
import sys
import time

# Both programs render with Mesa's llvmpipe; vblank_mode=0 keeps Mesa from waiting for it.
ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", vblank_mode="0")


def on_display(command):
    """The command, under xvfb-run when there is no display."""
    if not os.environ.get("DISPLAY"):
        return ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"] + command
    return command


def run_game(engine, game, mode, extra, line, timeout):
    """Runs the game with -bench_mode mode and the extra arguments, silently, in its directory,
    and gives the match of the line pattern in what it printed; stops with the end of that
    output when the run fails or prints no such line."""
    return run_game_measured(engine, game, mode, extra, line, timeout)[0]


def run_game_measured(engine, game, mode, extra, line, timeout):
    """run_game, giving the match and the process's peak resident size in KiB (wait4's
    ru_maxrss, the figure /usr/bin/time -v reports as its maximum resident set size)."""
    # time measures the engine itself, not xvfb-run around it.
    command = on_display(["/usr/bin/time", "-f", "peak_rss_kib %M", engine, "-src_directory", game,
                          "-bench_mode", mode] + extra)
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=game, env=env,
                            text=True)
    try:
        output, _ = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        raise
    match = re.search(line, output)
    peak = re.search(r"peak_rss_kib (\d+)", output)
    if proc.returncode != 0 or match is None:
        sys.stdout.write(output[-4000:])
        raise SystemExit("the engine's %s run %s failed (exit %d)" % (mode, " ".join(extra), proc.returncode))
    return match, int(peak.group(1)) if peak else None


def run(command, bench, env=None):
    """The mean frame times by N that the command printed for the bench (in env, else ENV)."""
    command = on_display(command)
    out = subprocess.run(command, env=env or ENV, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=1800).stdout.decode("utf-8", "replace")
    results = {}
    for n, ms in re.findall(r"%s \w+ N=(\d+) mean_frame_ms=([0-9.]+)" % re.escape(bench), out):
        results[int(n)] = float(ms)
    if not results:
        sys.stdout.write(out[-4000:])
    return results


def machine():
    """The processor's model as lscpu names it and the number of cores, for the tables."""
    model = "unknown processor"
    try:
        out = subprocess.run(["lscpu"], stdout=subprocess.PIPE, text=True).stdout
        found = re.search(r"^Model name:\s*(.+)$", out, re.M)
        if found:
            model = found.group(1).strip()
    except OSError:
        pass
    return "%s, %d cores" % (model, os.cpu_count() or 0)


def wait_quiet(limit=2.0, longest=1800):
    """Waits until the one-minute load average is below limit (the programs measured raise it
    themselves, so it is read before each pair) and gives the load it went on at. After longest
    seconds it goes on anyway, and the figure it gives shows that the run was made under load."""
    deadline = time.monotonic() + longest
    while os.getloadavg()[0] >= limit and time.monotonic() < deadline:
        time.sleep(5)
    return os.getloadavg()[0]


def loads_line(loads):
    """How loaded the machine was when each pair started, and whether that counts as quiet."""
    quiet = "quiet" if max(loads) < 2.0 else "UNDER LOAD, not a result"
    return "load average at the starts %.2f to %.2f (%s)" % (min(loads), max(loads), quiet)


def frames_in_turn(engine, love, bench, runs, threads):
    """The engine's and LÖVE's frame-time results (run's dicts by N) over runs pairs with
    llvmpipe on threads ("all" or a count), each pair once the machine is quiet, alternating
    which goes first so that both meet the same machine; and the title line of the table. LÖVE
    is left out when it is not installed."""
    env = dict(ENV)
    if threads != "all":
        env["LP_NUM_THREADS"] = threads
    has_love = shutil.which("love") is not None
    results = {"engine": [], "love": []}
    loads = []
    for i in range(runs):
        loads.append(wait_quiet())
        order = [("engine", engine), ("love", love)] if i % 2 == 0 else [("love", love), ("engine", engine)]
        for name, command in order:
            if name == "engine" or has_love:
                results[name].append(run(command, bench, env))
    title = "llvmpipe on %s; %d runs each, in turn; %s" % (
        "all cores" if threads == "all" else "%s thread(s)" % threads, runs, loads_line(loads))
    return results, title
