# The case's run rewrites its texture live into the PNG bomb; check runs the engine again on a
# game that loads the bomb at start, which stops it with the texture's fatal message. Both runs
# have 4 GB of address space (case.json), of which the engine takes 2 at rest: decoding the bomb
# took 2 more, and died.
import os
import resource
import shutil
import struct
import subprocess
import zlib

import images
import run_case

FATAL = "Moxtrell assertion!\n----------------------\n(D3DX11CreateShaderResourceViewFromFileA) The image file could not be decoded.\n\nD3D11Texture::Load::textures/bomb.png"
# The engine's peak resident size in kB: decoding the bomb alone would take more than a gigabyte.
PEAK_KB = 512 * 1024


def bomb(side):
    """A one-bit grey PNG of side x side black pixels: about 33 KB that decode to side^2 RGBA texels."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    row = b"\x00" * (1 + (side + 7) // 8)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * side, 9)) + chunk(b"IEND", b""))


def write(game, name, data):
    path = os.path.join(game, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def prepare(game):
    write(game, "textures/bomb.png", images.png(4, 4, (255, 0, 0)))


def drive(ctx):
    # A cold start compiles the built-in shaders first, which takes long on a busy machine.
    ctx.wait_for("$ running\n", timeout=240)
    write(ctx.game, "textures/bomb.png", bomb(16385))


def check(ctx):
    game = ctx.game + "-first"
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(os.path.join(ctx.game, "fonts"), os.path.join(game, "fonts"))
    write(game, "textures/bomb.png", bomb(16385))
    write(game, "main.js", b"ContentManager.load('texture', 'textures/bomb.png');\nLog.info('still running');\n")
    with open(os.path.join(ctx.case_dir, "case.json")) as f:
        limit = run_case.limits({"memory_limit": __import__("json").load(f)["memory_limit"]}, ctx.proc.args[0])
    run = subprocess.run([ctx.proc.args[0], "-src_directory", game], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, cwd=game,
                         env=dict(os.environ, SDL_AUDIODRIVER="dummy"), timeout=60, preexec_fn=limit)
    out = run.stdout.decode("utf-8", "replace")
    assert run.returncode == 1 and FATAL in out and "still running" not in out, (
        "first load: exit status %s\n%s" % (run.returncode, out[-3000:]))
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    assert peak < PEAK_KB, "a run's peak resident size reached %d kB" % peak
