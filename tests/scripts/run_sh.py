#!/usr/bin/env python3
"""scripts/run.sh runs the engine that scripts/build.sh built into $BUILD_DIR: from a checkout
whose own build/ holds no engine, with BUILD_DIR naming this build, it plays a small game to
its end.

By hand: python3 tests/scripts/run_sh.py --build build
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

MAIN_JS = """Game.Initialise = function () { Log.info("the game runs"); };
Game.Update = function () { Game.quit(); };
Game.FixedUpdate = Game.Draw = Game.Shutdown = Game.OnReload = function () {};
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the build folder that holds the engine")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    with tempfile.TemporaryDirectory(prefix="run-sh-") as top:
        # A checkout of the scripts alone: its build/ has only the mark that its packages were
        # checked, so no engine is there to be run by mistake.
        checkout = os.path.join(top, "checkout")
        os.makedirs(os.path.join(checkout, "scripts"))
        for name in os.listdir(os.path.join(ROOT, "scripts")):
            os.symlink(os.path.join(ROOT, "scripts", name), os.path.join(checkout, "scripts", name))
        os.makedirs(os.path.join(checkout, "build"))
        for mode in ("run", "test"):
            open(os.path.join(checkout, "build", ".deps-checked-" + mode), "w").close()
        game = os.path.join(top, "game")
        os.makedirs(os.path.join(game, "fonts"))
        shutil.copy(os.path.join(ROOT, "sample", "fonts", "arial.ttf"), os.path.join(game, "fonts"))
        with open(os.path.join(game, "main.js"), "w", encoding="utf-8") as f:
            f.write(MAIN_JS)
        env = dict(os.environ, BUILD_DIR=build)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        run = subprocess.run(["bash", os.path.join(checkout, "scripts", "run.sh"), game], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600)
    out = run.stdout
    for wanted in ("$ the game runs", "> Shutdown succesful"):
        if wanted not in out.splitlines():
            print(out)
            print(f"run.sh with BUILD_DIR={build}: no line '{wanted}' (exit code {run.returncode})")
            return 1
    errors = [line for line in out.splitlines() if line.startswith("! ")]
    if run.returncode != 0 or errors:
        print(out)
        print(f"run.sh with BUILD_DIR={build} ended with exit code {run.returncode}, {len(errors)} errors")
        return 1
    print("run.sh ran the engine of BUILD_DIR")
    return 0


if __name__ == "__main__":
    sys.exit(main())
