"""Makes a copied game read-only (every folder 555, every file 444) and tells whether the engine
changed anything in it: the read-only cases run the engine as a user who does not own the game."""
import os


def tree(game):
    """Every name in the game with its mode, owner and bytes; the driver's step files aside."""
    found = {}
    for top, folders, files in os.walk(game):
        for name in folders + files:
            if name.startswith("step"):
                continue
            path = os.path.join(top, name)
            info = os.lstat(path)
            content = None
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    content = f.read()
            found[os.path.relpath(path, game)] = (info.st_mode, info.st_uid, content)
    return found


def make_read_only(game):
    """Read-only as a packaged game is; returns the tree to compare with after the run."""
    for top, folders, files in os.walk(game):
        for name in files:
            os.chmod(os.path.join(top, name), 0o444)
    for top, folders, files in os.walk(game, topdown=False):
        for name in folders:
            os.chmod(os.path.join(top, name), 0o555)
    os.chmod(game, 0o555)
    return tree(game)
