# Runs the game a second time with MOXTRELL_FULL_MIP_CHAIN set, so that every draw samples its
# texture's whole chain, and compares each phase's picture with the first run's pixel by pixel:
# sampling only the base level where a draw is never minified changes no colour by more than
# one step. The sprite is a checkerboard of one-texel squares, whose lower levels are greys, so
# a draw sampled from the wrong level shows at once.
import os
import shutil
import subprocess

import images
import run_case
import screen
import x11_window as x11

PHASES = 4


def texel(x, y):
    if (x + y) % 2:
        return (255, 8 * x, 8 * y)
    return (0, 255 - 8 * y, 128 + 4 * x)


def prepare(game):
    with open(os.path.join(game, "sprite.png"), "wb") as f:
        f.write(images.png_of(32, 32, texel))
    shutil.rmtree(game + "_full_chain", ignore_errors=True)
    shutil.copytree(game, game + "_full_chain")


def pictures(ctx):
    window = screen.window_of(ctx)
    taken = []
    for phase in range(1, PHASES + 1):
        ctx.wait_for("$ phase %d\n" % phase, timeout=120)
        # The phase is logged once the picture has settled; two grabs alike confirm it.
        for _ in range(50):
            first = screen.grab(window)
            second = screen.grab(window)
            if first.data == second.data:
                break
        taken.append(second)
        screen.signal(ctx, "step%d" % phase)
    return taken


def drive(ctx):
    chosen = pictures(ctx)
    game = ctx.game + "_full_chain"
    env = dict(os.environ, MOXTRELL_FULL_MIP_CHAIN="1")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    proc = subprocess.Popen([ctx.proc.args[0], "-src_directory", game], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, cwd=game, env=env)
    other = run_case.Context(proc, game, ctx.case_dir)
    try:
        full = pictures(other)
        other.finish(120)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    assert proc.returncode == 0, "the run with the whole chain ended with %s" % proc.returncode
    # The nearest texel's widgets are not the linear ones: the effect took.
    assert chosen[2].data != chosen[3].data, "the point-sampled widgets look like the linear ones"
    for phase, (a, b) in enumerate(zip(chosen, full), 1):
        assert (a.width, a.height) == (b.width, b.height)
        wrong = []
        for y in range(a.height):
            for x in range(a.width):
                if not screen.close(a.pixel(x, y), b.pixel(x, y), 1):
                    wrong.append("(%d, %d) %s against %s" % (x, y, a.pixel(x, y), b.pixel(x, y)))
        assert not wrong, "phase %d: %d pixels differ, %s" % (phase, len(wrong), "; ".join(wrong[:6]))
        # The scene is there at all: many colours, not a cleared target.
        assert len(a.colours(0, 0, a.width, a.height)) > 50, "phase %d drew nearly nothing" % phase
