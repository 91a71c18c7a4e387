# The game read-only before the engine starts; the widget's square at the centre of the window
# in the game's own magenta; nothing in the game written or made.
import elements_screen
import readonly

SQUARE = (320, 240, 420, 340)
BEFORE = {}


def prepare(game):
    BEFORE.update(readonly.make_read_only(game))


def drive(ctx):
    elements_screen.run_phases(ctx, [elements_screen.scene([(SQUARE, (255, 0, 255), "the square")], "magenta")])


def check(ctx):
    assert readonly.tree(ctx.game) == BEFORE, "the read-only game was changed"
