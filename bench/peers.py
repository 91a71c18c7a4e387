"""What the benchmarks share: running a program on one virtual display (Xvfb when there is no
display), reading the mean frame times a peer benchmark prints as
"<bench> <program> N=<n> mean_frame_ms=<ms>" lines, and running a benchmark game in the engine."""
import os
import re
import subprocess
import sys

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
    command = on_display([engine, "-src_directory", game, "-bench_mode", mode] + extra)
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    result = subprocess.run(command, capture_output=True, text=True, cwd=game, env=env, timeout=timeout)
    match = re.search(line, result.stdout)
    if result.returncode != 0 or match is None:
        sys.stdout.write(result.stdout[-4000:])
        raise SystemExit("the engine's %s run %s failed (exit %d)" % (mode, " ".join(extra), result.returncode))
    return match


def run(command, bench):
    """The mean frame times by N that the command printed for the bench."""
    command = on_display(command)
    out = subprocess.run(command, env=ENV, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=1800).stdout.decode("utf-8", "replace")
    results = {}
    for n, ms in re.findall(r"%s \w+ N=(\d+) mean_frame_ms=([0-9.]+)" % re.escape(bench), out):
        results[int(n)] = float(ms)
    if not results:
        sys.stdout.write(out[-4000:])
    return results
