# An earlier save whose normal map is read-only, folders where files should be, and no file left
# behind: not above the game directory, not beside the refused saves, not half written.
import os
import stat
import subprocess

SUFFIXES = ("_diffuse.tiff", "_normal.tiff", "_specular.tiff")


def outside(game):
    """The files the refused paths would have written above the game directory."""
    parent = os.path.dirname(game)
    three_up = os.path.dirname(os.path.dirname(parent))
    return ([os.path.join(parent, "terrain_outside" + s) for s in SUFFIXES] +
            [os.path.join(three_up, ".." + s) for s in SUFFIXES])


def prepare(game):
    for path in outside(game):
        if os.path.exists(path):
            os.remove(path)
    maps = os.path.join(game, "maps")
    os.makedirs(maps)
    for suffix in SUFFIXES:
        with open(os.path.join(maps, "old" + suffix), "wb") as f:
            f.write(b"the earlier save" + suffix.encode())
    os.chmod(os.path.join(maps, "old_normal.tiff"), 0o444)
    os.makedirs(os.path.join(maps, "blocked_specular.tiff"))
    os.makedirs(os.path.join(maps, "folder_diffuse.tiff"))


def check(ctx):
    for path in outside(ctx.game):
        assert not os.path.exists(path), "written outside the game directory: " + path
    maps = os.path.join(ctx.game, "maps")
    for suffix in SUFFIXES:
        with open(os.path.join(maps, "old" + suffix), "rb") as f:
            assert f.read() == b"the earlier save" + suffix.encode(), "maps/old%s was changed" % suffix
        assert not os.path.exists(os.path.join(maps, "blocked" + suffix)) or suffix == "_specular.tiff"
        described = subprocess.run(["identify", "-format", "%m %w %h", os.path.join(maps, "fresh" + suffix)],
                                   capture_output=True, text=True, check=True, timeout=60).stdout
        assert described == "TIFF 2048 2048", described
    assert stat.S_IMODE(os.stat(os.path.join(maps, "old_normal.tiff")).st_mode) == 0o444
    assert os.path.isdir(os.path.join(maps, "blocked_specular.tiff"))
    assert not os.path.exists(os.path.join(ctx.game, "missing"))
    left = [name for name in os.listdir(maps) if name.endswith(".saving")]
    assert not left, "files left half written: %s" % left
