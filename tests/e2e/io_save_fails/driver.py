"""Checks the file of the failed save on disk: the first save whole, with its CR LF line ends."""
import os


def check(ctx):
    save = os.path.join(ctx.game, "save")
    assert sorted(os.listdir(save)) == ["slot.txt"], os.listdir(save)
    with open(os.path.join(save, "slot.txt"), "rb") as f:
        data = f.read()
    assert set(data) == set(b"a\r\n") and data.count(b"\r\n") == data.count(b"\n"), data[:80]
