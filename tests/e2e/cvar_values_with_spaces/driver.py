"""Moves the game into a folder named with a space, which the command line names."""
import os
import shutil


def prepare(game):
    inner = os.path.join(game, "my game")
    os.mkdir(inner)
    for name in os.listdir(game):
        if name != "my game":
            shutil.move(os.path.join(game, name), inner)


def check(ctx):
    inner = os.path.join(ctx.game, "my game")
    with open(os.path.join(inner, "save.txt")) as f:
        assert f.read() == "saved", "the save is not in the game folder"
    assert os.path.exists(os.path.join(inner, "shaders", "base.fx")), "no built-in shaders in the game folder"
