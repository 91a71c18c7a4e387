# The game read-only before the engine starts, and nothing in it written or made.
import readonly

BEFORE = {}


def prepare(game):
    BEFORE.update(readonly.make_read_only(game))


def check(ctx):
    assert readonly.tree(ctx.game) == BEFORE, "the read-only game was changed"
