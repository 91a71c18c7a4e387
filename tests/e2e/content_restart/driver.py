# Widgets at x 70, 270 and 470: the one made before the restart loses its texture (white), the
# ones made after it show the texture loaded again, and then its edit on disk.
import os
import shutil

import elements_screen
import images
import screen

RED = (255, 0, 0)
GREEN = (0, 255, 0)
BLUE = (0, 0, 255)
WHITE = (255, 255, 255)
HERE = os.path.dirname(os.path.abspath(__file__))


def write(game, name, data):
    with open(os.path.join(game, name), "wb") as f:
        f.write(data)


def prepare(game):
    write(game, "red.png", images.png(4, 4, RED))
    write(game, "tile.png", images.png(4, 4, BLUE))
    write(game, "brief.png", images.png(4, 4, BLUE))
    write(game, "level.json", b'[{"type": "texture", "path": "tile.png"}]\n')
    shutil.copy(os.path.join(HERE, "..", "sounds", "tone300.wav"), os.path.join(game, "tone.wav"))


def widgets(colours, label):
    return elements_screen.scene([((x, 190, x + 100, 290), colour, name)
                                  for x, colour, name in zip((70, 270, 470), colours,
                                                             ("before", "after", "later"))
                                  if colour is not None], label)


def drive(ctx):
    window = screen.window_of(ctx)
    tests = [
        widgets([RED, None, None], "loaded"),
        widgets([WHITE, RED, None], "restarted"),
        widgets([WHITE, BLUE, RED], "used in a later frame"),
    ]
    for phase, test in enumerate(tests, start=1):
        at = ctx.wait_for("$ phase %d\n" % phase)
        screen.wait_for_picture(window, test)
        if phase < len(tests):
            screen.signal(ctx, "step%d" % phase)
    # brief.png first: were it still watched, its reload would come no later than the others'.
    write(ctx.game, "brief.png", images.png(4, 4, WHITE))
    write(ctx.game, "level.json", b'[{"type": "texture", "path": "tile.png"}]\n\n')
    write(ctx.game, "red.png", images.png(4, 4, GREEN))
    ctx.wait_for("$ Hot reloaded file 'red.png'\n", after=at)
    ctx.wait_for("$ Edited vantle file 'level.json', reload this vantle to load its contents\n", after=at)
    screen.signal(ctx, "step3")
    ctx.wait_for("$ phase 4\n", after=at)
    screen.wait_for_picture(window, widgets([WHITE, BLUE, GREEN], "red.png edited"))
    screen.signal(ctx, "step4")
