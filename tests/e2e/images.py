"""Image files written byte by byte for the cases that feed the engine good and broken pictures."""
import struct
import zlib


def png(width, height, rgb):
    """An 8-bit RGB PNG of one colour."""
    return png_of(width, height, lambda x, y: rgb)


def png_of(width, height, texel):
    """An 8-bit RGB PNG whose pixel (x, y), row 0 at the top, is texel(x, y)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + b"".join(bytes(texel(x, y)) for x in range(width)) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def tiff(width, height, samples, strip, compression=1, strip_offset=None, strip_bytes=None):
    """A little-endian baseline TIFF with one strip of 8-bit samples (3 = RGB, 4 = RGBA).

    strip holds the strip's bytes as stored; strip_offset and strip_bytes override where the
    directory says the strip is and how long it is."""
    entries = []

    def entry(tag, kind, count, value):
        entries.append((tag, kind, count, value))

    header = 8
    bits_at = header
    bits = struct.pack("<" + "H" * samples, *([8] * samples))
    data_at = bits_at + len(bits)
    ifd_at = data_at + len(strip)
    entry(256, 4, 1, width)
    entry(257, 4, 1, height)
    entry(258, 3, samples, bits_at)
    entry(259, 3, 1, compression)
    entry(262, 3, 1, 2)  # RGB
    entry(273, 4, 1, data_at if strip_offset is None else strip_offset)
    entry(277, 3, 1, samples)
    entry(278, 4, 1, height)
    entry(279, 4, 1, len(strip) if strip_bytes is None else strip_bytes)
    entry(284, 3, 1, 1)  # contiguous
    if samples == 4:
        entry(338, 3, 1, 2)  # unassociated alpha
    directory = struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        if kind == 3 and count == 1:
            directory += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            directory += struct.pack("<HHII", tag, kind, count, value)
    directory += struct.pack("<I", 0)
    return b"II*\x00" + struct.pack("<I", ifd_at) + bits + strip + directory


def bmp(width, height, rgb, with_pixels=True):
    """A 24-bit BMP of one colour; without pixels it is all header, as a cut-short file is."""
    row = (bytes(rgb[::-1]) * width).ljust((width * 3 + 3) // 4 * 4, b"\x00")
    pixels = row * height if with_pixels else b""
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(row) * height, 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels
