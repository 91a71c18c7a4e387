"""Links out of the game (a folder, a parent, a file, the shaders folder, a save's leftovers) and
links that stay inside; nothing outside the game directory may change or appear."""
import os
import shutil

SUFFIXES = ("_diffuse.tiff", "_normal.tiff", "_specular.tiff")


def outside(game):
    return game + "_outside"


def snapshot(folder):
    """Every name under the folder with its bytes (None for a folder), links not followed."""
    found = {}
    for top, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(top, name)
            if os.path.islink(path) or os.path.isdir(path):
                found[os.path.relpath(path, folder)] = None
            else:
                with open(path, "rb") as f:
                    found[os.path.relpath(path, folder)] = f.read()
    return found


BEFORE = {}


def prepare(game):
    out = outside(game)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "shaders"))
    with open(os.path.join(out, "victim.txt"), "wb") as f:
        f.write(b"a file of the user's, outside the game")
    with open(os.path.join(out, "shared.txt"), "wb") as f:
        f.write(b"shared asset")
    os.makedirs(os.path.join(game, "maps"))
    os.makedirs(os.path.join(game, "save"))
    with open(os.path.join(game, "maps", "real.txt"), "wb") as f:
        f.write(b"old text")
    victim = os.path.join(out, "victim.txt")
    os.symlink(out, os.path.join(game, "outdir"))
    os.symlink("..", os.path.join(game, "up"))
    os.symlink(victim, os.path.join(game, "victim_link.txt"))
    os.symlink(os.path.join(out, "shaders"), os.path.join(game, "shaders"))
    # What a killed save left behind, swapped for links to the user's file.
    os.symlink(victim, os.path.join(game, "save", "slot.txt.saving"))
    for suffix in SUFFIXES:
        os.symlink(victim, os.path.join(game, "maps", "link" + suffix + ".saving"))
    os.symlink("maps", os.path.join(game, "inner"))
    os.symlink(os.path.join(game, "maps"), os.path.join(game, "absinner"))
    os.symlink("maps/real.txt", os.path.join(game, "alias.txt"))
    BEFORE.update(snapshot(out))


def check(ctx):
    assert snapshot(outside(ctx.game)) == BEFORE, "a file outside the game directory changed or appeared"
    game = ctx.game

    def text(name):
        with open(os.path.join(game, name), "rb") as f:
            return f.read()
    assert text("save/slot.txt") == b"saved inside"
    assert text("maps/a.txt") == b"through a link inside"
    assert text("maps/b.txt") == b"through an absolute link inside"
    assert text("maps/real.txt") == b"new text"
    assert os.path.islink(os.path.join(game, "alias.txt")), "the link inside was replaced"
    assert os.path.isdir(os.path.join(game, "maps", "made"))
    for suffix in SUFFIXES:
        path = os.path.join(game, "maps", "link" + suffix)
        assert os.path.isfile(path) and not os.path.islink(path), path
        assert text("maps/link" + suffix)[:2] in (b"II", b"MM"), "not a TIFF: " + path
    left = [os.path.join(top, name) for top, _, names in os.walk(game) for name in names if name.endswith(".saving")]
    assert not left, "leftovers: %s" % left
