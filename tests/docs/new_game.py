#!/usr/bin/env python3
"""Follows docs/new-game.md word for word: runs its shell steps from the checkout with a fresh
home folder, saves its main.js where it says, runs the game with hot reload on an X server of
its own, pushes the ball with the arrow keys, makes the change of step 4 and sees the count turn
blue at once, and checks the window's title, that the game ran without an error and that it shut
down cleanly.

By hand: python3 tests/docs/new_game.py --engine build/moxtrell
"""
import argparse
import os
import re
import subprocess
import sys
import time

import display
import screen
import x11_window

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def count_in(colour, name):
    """The count at the top left of the window shows in the colour."""
    def check(picture):
        found = sum(1 for y in range(15, 50) for x in range(20, 300)
                    if screen.close(picture.pixel(x, y), colour, 40))
        assert found >= 8, "the count is not %s: %d pixels of it" % (name, found)
    return check


def main():
    with display.fresh_home("new-game-") as home:
        return walk(home)


def walk(home):
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "moxtrell"))
    args = parser.parse_args()
    with open(os.path.join(ROOT, "docs", "new-game.md"), encoding="utf-8") as f:
        text = f.read()
    shell = display.blocks(text, "sh")
    # The page's other examples are pieces, which the examples test runs.
    script = re.findall(r"<!-- example: walkthrough -->\n```js\n(.*?)```", text, re.S)
    assert len(shell) == 2 and len(script) == 1, "the walkthrough's steps changed shape"
    assert "bash scripts/run.sh ~/games/bounce" in shell[1]

    env = dict(os.environ, HOME=home)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    subprocess.run(["bash", "-euc", shell[0]], cwd=ROOT, env=env, check=True)
    game = os.path.join(home, "games", "bounce")
    with open(os.path.join(game, "main.js"), "w", encoding="utf-8") as f:
        f.write(script[0])

    # Step 4's change, made as the text says: both numbers stand in the script once.
    edits = [("var push = 300 * dt;", "var push = 900 * dt;"), ("FFD040", "40D0FF")]
    for old, _ in edits:
        assert script[0].count(old) == 1, "step 4 names %r, which the script does not hold once" % old

    screen_server = display.PrivateDisplay()
    env["DISPLAY"] = screen_server.name
    # The run command builds and then starts the engine this way; the build is the test's own.
    engine = display.Engine([args.engine, "-src_directory", game, "-reload", "true"], game, env)
    failures = []
    try:
        window = x11_window.find_window(engine.proc.pid)
        display.wait_viewable(window)
        screen.wait_for_picture(window, count_in((255, 208, 64), "yellow"), timeout=30)
        title = x11_window.title(window)
        if title != "Bounce":
            failures.append("the window's title is %r" % title)
        x11_window.focus(window)
        x11_window.xdotool("keydown", "Right")
        time.sleep(1)
        x11_window.xdotool("keyup", "Right")
        with open(os.path.join(game, "main.js"), encoding="utf-8") as f:
            edited = f.read()
        for old, new in edits:
            edited = edited.replace(old, new)
        with open(os.path.join(game, "main.js"), "w", encoding="utf-8") as f:
            f.write(edited)
        engine.wait_for("$ Hot reloaded script 'main.js'", 30, "the reload of main.js")
        # Game.OnReload shows the count in the new colour at once, not at the next bounce.
        screen.wait_for_picture(window, count_in((64, 208, 255), "blue"), timeout=2)
        time.sleep(1)
    except AssertionError as error:
        failures.append(str(error))
    finally:
        if not engine.stop():
            failures.append("the game did not quit on Ctrl+C")
        screen_server.close()
    out = engine.output()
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
    if engine.proc.returncode != 0:
        failures.append("exit status %s" % engine.proc.returncode)
    if failures:
        sys.stdout.write(out[-8000:])
        print("\n---- new-game walkthrough failed:\n" + "\n".join(failures))
        return 1
    print("new-game walkthrough passed (%s)" % match.group(0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
