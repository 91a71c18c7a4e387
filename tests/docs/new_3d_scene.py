#!/usr/bin/env python3
"""Follows docs/new-3d-scene.md word for word: runs its shell steps from the checkout with a fresh
home folder, saves its model and main.js where it says, runs the game with hot reload on an X
server of its own, reads the screen (the hill, the pyramid, the lamp's pool of light, the title
drawn through a target of its own, the lamp's unlit billboard through another), runs the step that makes the pyramid taller and sees it
grow, runs the step that saves new textures and sees the pyramid change colour while the
painted hill stays green, and checks that the game ran without an error and shut down cleanly.

By hand: python3 tests/docs/new_3d_scene.py --engine build/moxtrell
"""
import argparse
import os
import subprocess
import sys

import display
import screen
import x11_window

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def sandy(colour):
    r, g, b = colour
    return r > 30 and r > g > b and r - b > 12


def greenish(colour):
    r, g, b = colour
    return g > 15 and g > r + 8 and g > b + 8


def yellow(colour):
    r, g, b = colour
    return r > 200 and g > 180 and b < 120


def brick(colour):
    r, g, b = colour
    return r > 25 and r > 1.6 * g and r > 1.6 * b


def brightness(picture, rectangle):
    left, top, right, bottom = rectangle
    values = [sum(picture.pixel(x, y)) for y in range(top, bottom) for x in range(left, right)]
    return sum(values) / float(3 * len(values))


def pyramid_top(picture):
    """The highest row of the pyramid's sand-coloured pixels near the middle of the window."""
    for y in range(60, 300):
        if sum(1 for x in range(260, 380) if sandy(picture.pixel(x, y))) >= 2:
            return y
    raise AssertionError("no pyramid near the middle of the window")


def scene(picture):
    """The hill fills the lower half, the pyramid stands in the middle, the lamp's pool of
    light left of it is far brighter than the grass on the right."""
    grass = sum(1 for y in range(260, 480, 4) for x in range(0, 640, 4) if greenish(picture.pixel(x, y)))
    assert grass >= 0.8 * 55 * 160, "only %d of the lower half's sampled pixels are grass" % grass
    sand = sum(1 for y in range(140, 260) for x in range(260, 380) if sandy(picture.pixel(x, y)))
    assert sand >= 400, "only %d pyramid pixels in the middle" % sand
    near, far = brightness(picture, (215, 255, 275, 285)), brightness(picture, (480, 280, 540, 310))
    assert near > 60 and near > 3 * far, "by the lamp %.1f, away from it %.1f" % (near, far)
    # The pyramid's side towards the lamp, on the left, is lit; the faces away from it are not.
    def brightest(columns):
        return max([sum(picture.pixel(x, y)) for y in range(140, 260) for x in columns
                    if sandy(picture.pixel(x, y))] or [0])
    lamp_side, far_side = brightest(range(260, 318)), brightest(range(322, 380))
    assert lamp_side > 2 * far_side, "the pyramid's side by the lamp %d, the far side %d" % (lamp_side, far_side)
    # The billboard where the lamp hangs, unlit and yellow, left of the pyramid and above the pool.
    marker = sum(1 for y in range(60, 300) for x in range(100, 320) if yellow(picture.pixel(x, y)))
    assert marker >= 100, "only %d pixels of the lamp's yellow billboard left of the pyramid" % marker
    # The title: white text at the top left, over the sky the scene leaves black.
    text = sum(1 for y in range(8, 40) for x in range(10, 400) if min(picture.pixel(x, y)) > 200)
    assert text >= 150, "only %d white pixels of the title at the top left" % text
    return pyramid_top(picture)


def repainted(picture):
    """The pyramid shows its new brick-red texture; the painted hill keeps its green."""
    scene(picture)
    red = sum(1 for y in range(140, 260) for x in range(260, 380) if brick(picture.pixel(x, y)))
    assert red >= 400, "only %d brick-red pyramid pixels in the middle" % red


def main():
    with display.fresh_home("new-3d-scene-") as home:
        return walk(home)


def walk(home):
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "moxtrell"))
    args = parser.parse_args()
    with open(os.path.join(ROOT, "docs", "new-3d-scene.md"), encoding="utf-8") as f:
        text = f.read()
    shell = display.blocks(text, "sh")
    model = display.blocks(text, "fbx")
    script = display.blocks(text, "js")
    assert len(shell) == 4 and len(model) == 1 and len(script) == 1, "the walkthrough's steps changed shape"
    assert "bash scripts/run.sh ~/games/garden" in shell[1]

    env = dict(os.environ, HOME=home)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    subprocess.run(["bash", "-euc", shell[0]], cwd=ROOT, env=env, check=True)
    game = os.path.join(home, "games", "garden")
    with open(os.path.join(game, "models", "pyramid.fbx"), "w", encoding="utf-8") as f:
        f.write(model[0])
    with open(os.path.join(game, "main.js"), "w", encoding="utf-8") as f:
        f.write(script[0])

    screen_server = display.PrivateDisplay()
    env["DISPLAY"] = screen_server.name
    # The run command builds and then starts the engine this way; the build is the test's own.
    engine = display.Engine([args.engine, "-src_directory", game, "-reload", "true"], game, env)
    failures = []
    heights = []
    try:
        window = x11_window.find_window(engine.proc.pid)
        display.wait_viewable(window)
        heights.append(scene(screen.wait_for_picture(window, scene, timeout=60)))
        subprocess.run(["bash", "-euc", shell[2]], cwd=ROOT, env=env, check=True)
        engine.wait_for("$ reloaded models/pyramid.fbx", 30, "the model's reload")

        def taller(picture):
            top = scene(picture)
            assert top <= heights[0] - 15, "the pyramid's top is at row %d, it was at %d" % (top, heights[0])
        heights.append(scene(screen.wait_for_picture(window, taller, timeout=20)))
        subprocess.run(["bash", "-euc", shell[3]], cwd=ROOT, env=env, check=True)
        engine.wait_for("$ reloaded textures/sand.png", 30, "the pyramid texture's reload")
        engine.wait_for("$ reloaded textures/grass.png", 30, "the grass texture's reload")
        screen.wait_for_picture(window, repainted, timeout=20)
    except AssertionError as error:
        failures.append(str(error))
    finally:
        if not engine.stop():
            failures.append("the game did not quit on Ctrl+C")
        screen_server.close()
    out = engine.output()
    errors = [line for line in out.splitlines()
              if (line.startswith("!") or line.startswith("?")) and "Could not find callback" not in line]
    if errors:
        failures.append("errors logged: %s" % errors[:5])
    for path in ["models/pyramid.fbx", "textures/sand.png", "textures/grass.png"]:
        if "$ Hot reloaded file '%s'" % path not in out:
            failures.append("no hot reload of %s" % path)
    if not out.rstrip().endswith("> Shutdown succesful"):
        failures.append("no clean shutdown")
    if engine.proc.returncode != 0:
        failures.append("exit status %s" % engine.proc.returncode)
    if failures:
        sys.stdout.write(out[-8000:])
        print("\n---- new-3d-scene walkthrough failed:\n" + "\n".join(failures))
        return 1
    print("new-3d-scene walkthrough passed (the pyramid's top went from row %d to %d)" % tuple(heights))
    return 0


if __name__ == "__main__":
    sys.exit(main())
