# The square of models.textured at (-50, 0), its file replaced in turn by every file of
# models.HOSTILE, made before the engine starts: each is refused with its line, the reload fails
# keeping the model loaded before, and the square stays on screen. The engine's peak resident
# size may not grow by more than a small multiple of the largest file (11 MB), where the large
# array alone took 2.2 GB. Last, a loop the library leaves out of its tree ("PP" links) reloads.
import models
import screen

GROWTH_KB = 96 * 1024
KEPT = "! Failed reloading model 'square.fbx' (Failed importing the file to the FBX scene), keeping the model loaded before\n"
FAILED = "! Failed to hot reload file 'square.fbx', keeping the version loaded before\n"


def prepare(game):
    models.prepare_hostile(game, [name for name, _ in models.HOSTILE] + ["model_loop_PP"])


def drive(ctx):
    window = screen.window_of(ctx)
    square = lambda p: models.textured(p, -50, 0, 100, "square")
    at = ctx.wait_for("$ phase 1\n")
    screen.wait_for_picture(window, square)
    before = models.peak_kb(ctx)
    screen.signal(ctx, "step1")

    at = ctx.wait_for("$ phase 2\n", after=at)
    for name, reason in models.HOSTILE:
        models.replace_square(ctx, name)
        refusal = "! (FBXLoader) Refused '%s/square.fbx' at byte " % ctx.game
        refused = ctx.wait_for(refusal, after=at)
        line = ctx.output()[refused - len(refusal):].split("\n", 1)[0]
        assert line.endswith(reason), "%s: refused with %r, expected one ending %r" % (name, line, reason)
        at = ctx.wait_for(KEPT, after=refused)
        at = ctx.wait_for(FAILED, after=at)
    screen.wait_for_picture(window, square)
    grown = models.peak_kb(ctx) - before
    assert grown < GROWTH_KB, "the peak resident size grew by %d kB over the hostile files" % grown
    screen.signal(ctx, "step2")

    at = ctx.wait_for("$ phase 3\n", after=at)
    models.replace_square(ctx, "model_loop_PP")
    at = ctx.wait_for("$ Hot reloaded file 'square.fbx'\n", after=at)
    screen.wait_for_picture(window, square)
    screen.signal(ctx, "step3")
