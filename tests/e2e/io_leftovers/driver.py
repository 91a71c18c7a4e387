# A save killed half way (its .saving file), a folder where a save's aside file would go, and a
# file where a folder would go.
import os


def prepare(game):
    save = os.path.join(game, "save")
    os.makedirs(os.path.join(save, "other.txt.saving"))
    with open(os.path.join(save, "slot.txt"), "wb") as f:
        f.write(b"first save")
    with open(os.path.join(save, "slot.txt.saving"), "wb") as f:
        f.write(b"second sa")
    with open(os.path.join(game, "notafolder"), "wb") as f:
        f.write(b"a file")


def check(ctx):
    save = os.path.join(ctx.game, "save")
    with open(os.path.join(save, "other.txt"), "rb") as f:
        assert f.read() == b"other"
    assert os.path.isdir(os.path.join(save, "other.txt.saving"))
    assert not os.path.exists(os.path.join(save, "mine.saving"))
    assert not os.path.exists(os.path.join(ctx.game, "missing"))
    assert os.path.isfile(os.path.join(ctx.game, "notafolder"))
