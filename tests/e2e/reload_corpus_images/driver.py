"""Saves PngSuite's files with wrong checksums over a loaded PNG, then the DirectX SDK's cube map
over a loaded DDS, waiting for each reload's line and looking at the picture."""
import os
import struct
import time

import images
import saving
import screen

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "corpus")
SQUARE = (325, 245, 415, 335)
FAILED = "! Failed to hot reload file '%s', keeping the version loaded before"


def dds_rgba(width, height, bgra):
    """An uncompressed 32-bit DDS file of one colour."""
    header = struct.pack("<7I44x", 124, 0x100F, height, width, width * 4, 0, 1)
    pixel_format = struct.pack("<8I", 32, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    caps = struct.pack("<5I", 0x1000, 0, 0, 0, 0)
    return b"DDS " + header + pixel_format + caps + bytes(bgra) * (width * height)


def prepare(game):
    os.makedirs(os.path.join(game, "textures"), exist_ok=True)
    with open(os.path.join(game, "textures", "pic.png"), "wb") as f:
        f.write(images.png(8, 8, (255, 0, 0)))
    with open(os.path.join(game, "textures", "sky.dds"), "wb") as f:
        f.write(dds_rgba(4, 4, (255, 0, 0, 255)))


def save_corpus_file(ctx, source, name):
    # Past the watch's settling time, so each save is one change.
    time.sleep(0.2)
    with open(os.path.join(CORPUS, source), "rb") as f:
        saving.save(os.path.join(ctx.game, name), f.read())


def square(colour):
    return lambda picture: screen.expect_region(picture, SQUARE, colour, "textured square")


def many_colours(picture):
    found = picture.colours(*SQUARE)
    assert len(found) > 16, "the cube map's face should show a picture, found %s" % sorted(found)[:8]


def drive(ctx):
    window = screen.window_of(ctx)
    at = ctx.wait_for("$ phase 1\n")
    screen.wait_for_picture(window, square((255, 0, 0)))
    for broken in ("png/xcsn0g01.png", "png/xhdn0g08.png"):
        save_corpus_file(ctx, broken, "textures/pic.png")
        at = ctx.wait_for(FAILED % "textures/pic.png", timeout=60, after=at)
        screen.wait_for_picture(window, square((255, 0, 0)))
    screen.signal(ctx, "step1")
    at = ctx.wait_for("$ phase 2\n", after=at)
    screen.wait_for_picture(window, square((0, 0, 255)))
    save_corpus_file(ctx, "dds/Media__Lobby__LobbyCube.dds", "textures/sky.dds")
    at = ctx.wait_for("$ Hot reloaded file 'textures/sky.dds'\n", timeout=60, after=at)
    screen.wait_for_picture(window, many_colours)
    screen.signal(ctx, "step2")
