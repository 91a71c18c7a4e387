#!/usr/bin/env python3
"""Writes ImageMagick's decode of the corpus images (`convert FILE[0] -depth 8 rgba:-`): the
pixels the image corpus test compares the engine's textures with. Run from anywhere:
python3 tests/corpus/tools/image_reference.py

tests/corpus/reference/<folder>/<file>.ref, for every PNG of png/ that a decoder must read (the
x*.png files must be refused: they get none) and every DDS of dds/:
  4 bytes  "MXRF"
  3 x u32  width, height, the number of samples (little-endian)
  samples  u16 x, u16 y, then r, g, b, a (8 bits each)
Gamma and colour-space chunks are taken out of a PNG first: the engine does not apply them.
Pictures of up to 64 x 64 pixels give every pixel; larger ones 2048 pixels at places spread by a
fixed pseudo-random sequence. A cube map gives its first face, a volume its first slice.
ImageMagick reads an uncompressed DDS file's channels in one fixed order whatever the header's
masks say: where the red mask is the low byte, red and blue are swapped back here.
"""
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.dirname(HERE)
OUT = os.path.join(CORPUS, "reference")


def size_of(path):
    out = subprocess.run(["identify", "-format", "%w %h\n", path + "[0]"], capture_output=True, check=True)
    w, h = out.stdout.decode().split()[:2]
    return int(w), int(h)


def red_in_low_byte(path):
    header = open(path, "rb").read(128)
    pf_flags, four_cc, bits, red = struct.unpack_from("<IIII", header, 80)
    return (pf_flags & 0x4) == 0 and red == 0xFF


def positions(width, height):
    if width * height <= 64 * 64:
        return [(x, y) for y in range(height) for x in range(width)]
    state = 12345
    picked = []
    for _ in range(2048):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        x = state % width
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        y = state % height
        picked.append((x, y))
    return picked


def without_colour_chunks(data):
    """The PNG without its gamma and colour-space chunks, which ImageMagick would apply."""
    out = bytearray(data[:8])
    at = 8
    while at + 12 <= len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        end = at + 12 + length
        if data[at + 4:at + 8] not in (b"gAMA", b"cHRM", b"sRGB", b"iCCP"):
            out += data[at:end]
        at = end
    return bytes(out)


def write(path, folder):
    width, height = size_of(path)
    data = open(path, "rb").read()
    kind = "dds:-" if path.lower().endswith(".dds") else "png:-"
    if kind == "png:-":
        data = without_colour_chunks(data)
    pixels = subprocess.run(["convert", kind + "[0]", "-depth", "8", "rgba:-"], input=data, capture_output=True,
                            check=True).stdout
    assert len(pixels) == width * height * 4, path
    swap = path.lower().endswith(".dds") and red_in_low_byte(path)
    places = positions(width, height)
    out = bytearray(b"MXRF" + struct.pack("<III", width, height, len(places)))
    for x, y in places:
        r, g, b, a = pixels[(y * width + x) * 4:(y * width + x) * 4 + 4]
        if swap:
            r, b = b, r
        out += struct.pack("<HHBBBB", x, y, r, g, b, a)
    target = os.path.join(OUT, folder)
    os.makedirs(target, exist_ok=True)
    with open(os.path.join(target, os.path.basename(path) + ".ref"), "wb") as f:
        f.write(out)


def main():
    for folder, extension in (("png", ".png"), ("dds", ".dds")):
        for name in sorted(os.listdir(os.path.join(CORPUS, folder))):
            if name.lower().endswith(extension) and not (folder == "png" and name.startswith("x")):
                write(os.path.join(CORPUS, folder, name), folder)


if __name__ == "__main__":
    sys.exit(main())
