#!/usr/bin/env python3
"""Follows docs/new-game.md word for word: runs its shell steps from the checkout with a fresh
home folder, saves its main.js where it says, runs the game with hot reload, pushes the ball with
the arrow keys, and checks that the game ran without an error and shut down cleanly.

By hand: python3 tests/docs/new_game.py --engine build/moxtrell
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def blocks(text, language):
    return re.findall(r"```%s\n(.*?)```" % language, text, re.S)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "moxtrell"))
    args = parser.parse_args()
    with open(os.path.join(ROOT, "docs", "new-game.md"), encoding="utf-8") as f:
        text = f.read()
    shell = blocks(text, "sh")
    script = blocks(text, "js")
    assert len(shell) == 2 and len(script) == 1, "the walkthrough's steps changed shape"
    assert "bash scripts/run.sh ~/games/bounce" in shell[1]

    home = tempfile.mkdtemp(prefix="new-game-")
    env = dict(os.environ, HOME=home)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    subprocess.run(["bash", "-euc", shell[0]], cwd=ROOT, env=env, check=True)
    game = os.path.join(home, "games", "bounce")
    with open(os.path.join(game, "main.js"), "w", encoding="utf-8") as f:
        f.write(script[0])

    # The run command builds and then starts the engine this way; the build is the test's own.
    proc = subprocess.Popen([args.engine, "-src_directory", game, "-reload", "true"], cwd=game,
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        time.sleep(4)
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                 str(proc.pid)], capture_output=True, text=True, timeout=20)
        ids = window.stdout.split()
        if ids:
            subprocess.run(["xdotool", "windowactivate", "--sync", ids[0]], timeout=10)
            subprocess.run(["xdotool", "keydown", "Right"], timeout=10)
            time.sleep(1)
            subprocess.run(["xdotool", "keyup", "Right"], timeout=10)
        time.sleep(2)
        proc.send_signal(signal.SIGTERM)
        out, _ = proc.communicate(timeout=30)
    except Exception:
        proc.kill()
        raise
    out = out.decode("utf-8", "replace")
    failures = []
    # The callbacks the game leaves out are reported, as the walkthrough says.
    errors = [line for line in out.splitlines()
              if line.startswith("!") and "Could not find callback" not in line]
    if errors:
        failures.append("errors logged: %s" % errors[:5])
    match = re.search(r"\$ bounced (\d+) times", out)
    if not match or int(match.group(1)) < 1:
        failures.append("the ball did not bounce (%s)" % (match.group(0) if match else "no count"))
    if not out.rstrip().endswith("> Shutdown succesful"):
        failures.append("no clean shutdown")
    if proc.returncode != 0:
        failures.append("exit status %s" % proc.returncode)
    if failures:
        sys.stdout.write(out[-8000:])
        print("\n---- new-game walkthrough failed:\n" + "\n".join(failures))
        return 1
    print("new-game walkthrough passed (%s)" % match.group(0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
