# The saved maps are 2048 x 2048 RGBA TIFF images that ImageMagick reads; the stroke is on its
# square and nowhere else, and what was loaded back saves to the same pixels.
import os
import subprocess

SIZE = 2048
SUFFIXES = ("_diffuse.tiff", "_normal.tiff", "_specular.tiff")
# Inside the stroke: the grass, the default normal map and white; outside: nothing painted.
INSIDE = {"_diffuse.tiff": (0, 255, 0, 255), "_normal.tiff": (0, 0, 255, 255),
          "_specular.tiff": (255, 255, 255, 255)}


def rgba(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True, check=True,
                          timeout=60).stdout


def pixel(data, x, y):
    at = (y * SIZE + x) * 4
    return tuple(data[at:at + 4])


def check(ctx):
    for suffix in SUFFIXES:
        path = os.path.join(ctx.game, "maps", "island" + suffix)
        described = subprocess.run(["identify", "-format", "%m %w %h %[channels]", path], capture_output=True,
                                   text=True, check=True, timeout=60).stdout
        assert described.startswith("TIFF 2048 2048 srgba"), "%s: %s" % (path, described)
        saved = rgba(path)
        for x, y in ((384, 896), (639, 1151), (500, 1000)):
            assert pixel(saved, x, y) == INSIDE[suffix], "%s at (%d, %d): %s" % (suffix, x, y, pixel(saved, x, y))
        for x, y in ((383, 1000), (640, 1000), (500, 895), (500, 1152), (0, 0)):
            assert pixel(saved, x, y) == (0, 0, 0, 0), "%s at (%d, %d): %s" % (suffix, x, y, pixel(saved, x, y))
        again = rgba(os.path.join(ctx.game, "maps", "again" + suffix))
        assert again == saved, "%s: loaded and saved again differs" % suffix
    assert not os.path.exists(os.path.join(ctx.game, "missing"))
