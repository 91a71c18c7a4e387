"""Files a NUL would have cut a path down to, and the places absolute paths really name."""

import os

SUFFIXES = ("_diffuse.tiff", "_normal.tiff", "_specular.tiff")


def prepare(game):
    os.makedirs(os.path.join(game, "maps"))
    os.makedirs(os.path.join(game, "sub"))
    with open(os.path.join(game, "maps", "one.txt"), "w") as f:
        f.write("one")
    # What a load cut at the NUL would have read as all three maps.
    with open(os.path.join(game, "maps", "old"), "w") as f:
        f.write("not a texture")


def check(ctx):
    out = ctx.output()
    game = ctx.game
    # Cut at the NUL, the paths would have named these.
    for name in ("a", "made", "sub/a"):
        assert not os.path.exists(os.path.join(game, name)), name + " was written"
    assert os.listdir(os.path.join(game, "sub")) == [], os.listdir(os.path.join(game, "sub"))
    assert sorted(os.listdir(os.path.join(game, "maps"))) == ["old", "one.txt"]
    # Absolute paths land inside the game directory, never at the root.
    assert not os.path.exists("/abs_inside"), "/abs_inside was made at the root"
    inside = os.path.join(game, "abs_inside")
    with open(os.path.join(inside, "io.txt"), "rb") as f:
        assert f.read() == b"x"
    for suffix in SUFFIXES:
        assert os.path.isfile(os.path.join(inside, "paint" + suffix)), "paint" + suffix
        assert not os.path.exists("/var/tmp/abs" + suffix)
    for function, path, named in (
            ("IO.createDirectory", "/abs_inside", "abs_inside"),
            ("IO.write", "/abs_inside/io.txt", "abs_inside/io.txt"),
            ("Terrain.saveTexture", "/abs_inside/paint", "abs_inside/paint"),
            ("ContentManager.load", "/grass.tga", "grass.tga"),
            ("Text.setFont", "/fonts/arial.ttf", "fonts/arial.ttf"),
            ("Terrain.saveTexture", "/var/tmp/abs", "var/tmp/abs")):
        line = "? (%s) The absolute path '%s' is taken inside the game directory, as '%s/%s' (main.js:" % (
            function, path, game, named)
        assert line in out, line
