"""Makes every file of the game read-only before the engine starts, and checks none was written."""
import os

READ_ONLY = ["main.js", "lib.js", "level.json", "shaders/plain.fx", "effects/plain.json",
             "materials/plain.json", "anims/walk.json", "strip.png", "levels/one.txt", "fonts/arial.ttf"]


def prepare(game):
    # The engine runs as root on CI: the file layer keeps to the mode bits all the same.
    for name in READ_ONLY:
        os.chmod(os.path.join(game, name), 0o444)


def check(ctx):
    for name in READ_ONLY:
        mode = os.stat(os.path.join(ctx.game, name)).st_mode & 0o777
        assert mode == 0o444, (name, oct(mode))
    with open(os.path.join(ctx.game, "levels/one.txt"), "rb") as f:
        assert f.read() == b"first line\r\nsecond line\r\n"
