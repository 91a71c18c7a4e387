"""Saves another font over the game's title font in place (as cp does), then a shorter file."""
import os
import shutil


def prepare(game):
    shutil.copy(os.path.join(game, "fonts", "arial.ttf"), os.path.join(game, "fonts", "title.ttf"))


def overwrite(path, data):
    # In place, as cp and most editors' plain saves do: the same file, new bytes.
    with open(path, "r+b") as f:
        f.write(data)
        f.truncate()


def drive(ctx):
    title = os.path.join(ctx.game, "fonts", "title.ttf")
    at = ctx.wait_for("$ title shown\n")
    with open(os.path.join(ctx.game, "fonts", "arialb.ttf"), "rb") as f:
        overwrite(title, f.read())
    open(os.path.join(ctx.game, "swapped.txt"), "w").close()
    at = ctx.wait_for("$ drawn after the swap\n", after=at)
    overwrite(title, b"\0" * 512)
    open(os.path.join(ctx.game, "shortened.txt"), "w").close()
    ctx.wait_for("$ drawn after the shortening\n", after=at)
