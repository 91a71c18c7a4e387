# The square of models.textured at (-50, 0). Every hostile file is made before the engine starts
# and copied over square.fbx in turn; the engine's peak resident size may not grow by more than a
# small multiple of the largest of them (16 MB inflated, 2.9 MB on disk), where the library took
# gigabytes. Under the address sanitizer freed memory waits in a quarantine, kept small by
# case.json so that its filling is not read as growth.
import models
import screen

HOSTILE = ["nested_ascii_50000", "nested_binary_100000", "declared_count", "short_stream", "long_stream",
           "model_loop", "nested_models_20000", "half_written_binary", "uv_by_polygon",
           "uv_by_control_point_short_index"]
GROWTH_KB = 96 * 1024


def prepare(game):
    models.prepare_hostile(game, HOSTILE + ["uv_by_control_point_indexed"])


def drive(ctx):
    window = screen.window_of(ctx)
    square = lambda p: models.textured(p, -50, 0, 100, "square")
    at = ctx.wait_for("$ phase 1\n")
    screen.wait_for_picture(window, square)
    before = models.peak_kb(ctx)
    screen.signal(ctx, "step1")

    at = ctx.wait_for("$ phase 2\n", after=at)
    for name in HOSTILE:
        models.replace_square(ctx, name)
        at = ctx.wait_for("! Failed to hot reload file 'square.fbx', keeping the version loaded before\n", after=at)
        screen.wait_for_picture(window, square)
    grown = models.peak_kb(ctx) - before
    assert grown < GROWTH_KB, "the peak resident size grew by %d kB over the hostile files" % grown
    screen.signal(ctx, "step2")

    # UVs indexed by control point, which the library drops: the same picture, from the new file.
    at = ctx.wait_for("$ phase 3\n", after=at)
    models.replace_square(ctx, "uv_by_control_point_indexed")
    at = ctx.wait_for("$ reloaded square.fbx\n", after=at)
    screen.wait_for_picture(window, square)
    screen.signal(ctx, "step3")
