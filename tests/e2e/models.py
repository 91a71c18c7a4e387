"""What the model cases share: fixture files written into the game before the engine starts,
a model file rewritten while it runs, and the fatal cases' one-line game."""
import os
import time

import fbx_files


def write_scenes(game, files):
    """files: {path in the game: scene name of fbx_files}."""
    for path, scene in files.items():
        fbx_files.write_scene(scene, os.path.join(game, path))


def rewrite(ctx, path, scene):
    # Past the watch's settling time, so the change is seen as one edit.
    time.sleep(0.2)
    fbx_files.write_scene(scene, os.path.join(ctx.game, path))


def prepare_fatal(game, scene):
    """A game that loads one model file at its top level, which must stop the engine."""
    write_scenes(game, {"model.fbx": scene})
    with open(os.path.join(game, "main.js"), "w") as f:
        f.write("// Loads a model file that stops the engine.\n"
                "ContentManager.load('model', 'model.fbx');\n"
                "Log.info('still running');\n"
                "Game.Update = function () { Game.quit(); };\n")
