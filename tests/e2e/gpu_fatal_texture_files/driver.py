"""Runs the engine once more for each broken and each good image file the case writes."""
import os
import subprocess
import zlib

import images

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "corpus")
RED = (255, 0, 0)
PIXELS_RGBA = bytes(RED + (255,)) * 16


def files():
    """Path, bytes and whether the image must load."""
    return [
        ("textures/good.tif", images.tiff(4, 4, 4, PIXELS_RGBA), True),
        ("textures/good_rgb.tif", images.tiff(4, 4, 3, zlib.compress(bytes(RED) * 16), compression=8), True),
        ("textures/good.bmp", images.bmp(4, 4, RED), True),
        # A compression this reader has no decoder for.
        ("textures/unknown.tif", images.tiff(4, 4, 4, PIXELS_RGBA, compression=60000), False),
        # Deflate data that does not inflate, read through the RGBA path.
        ("textures/corrupt.tif", images.tiff(4, 4, 3, b"\x78\x9c" + b"\xff" * 46, compression=8), False),
        # The directory says the strip lies past the end of the file.
        ("textures/short.tif", images.tiff(4, 4, 4, b"", strip_offset=4096, strip_bytes=64), False),
        ("textures/nopixels.bmp", images.bmp(4, 4, RED, with_pixels=False), False),
        ("textures/empty.png", b"", False),
        # PngSuite's files whose only fault is a chunk's checksum: of the image data, of the header.
        ("textures/xcsn0g01.png", corpus("png/xcsn0g01.png"), False),
        ("textures/xhdn0g08.png", corpus("png/xhdn0g08.png"), False),
        # A cube map and a volume show their first face and slice.
        ("textures/LobbyCube.dds", corpus("dds/Media__Lobby__LobbyCube.dds"), True),
        ("textures/smokevol1.dds", corpus("dds/Media__softparticles__smokevol1.dds"), True),
    ]


def corpus(name):
    with open(os.path.join(CORPUS, name), "rb") as f:
        return f.read()


def check(ctx):
    engine = ctx.proc.args[0]
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    for path, data, good in files():
        with open(os.path.join(ctx.game, path), "wb") as f:
            f.write(data)
        run = subprocess.run([engine, "-src_directory", ctx.game, "-image", path], cwd=ctx.game, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        out = run.stdout.decode("utf-8", "replace")
        assert "terminate called" not in out, (path, out[-2000:])
        if good:
            assert run.returncode == 0 and "$ still running\n" in out, (path, run.returncode, out[-2000:])
        else:
            assert run.returncode == 1, (path, run.returncode, out[-2000:])
            assert "(D3DX11CreateShaderResourceViewFromFileA) " in out, (path, out[-2000:])
            assert "\n\nD3D11Texture::Load::" + path + ":" in out, (path, out[-2000:])
            assert "still running" not in out, (path, out[-2000:])
