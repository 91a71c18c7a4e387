# The widget's square at the centre of a 640 x 480 window: its pixels and no others, in the
# colours its blend, alpha and texture give.
import elements_screen
import screen

# Interface x grows to the right and y downwards from the centre of the picture.
SQUARE = (320, 240, 420, 340)


def covers(colour, label):
    return elements_screen.scene([(SQUARE, colour, "the square")], label)


def quadrants(picture):
    # Texture rows run from the top of the image down, as on the window.
    for x, y, colour, name in [(345, 265, (255, 0, 0), "top left"), (395, 265, (0, 255, 0), "top right"),
                               (345, 315, (0, 0, 255), "bottom left"), (395, 315, (255, 255, 0), "bottom right")]:
        screen.expect_region(picture, (x - 10, y - 10, x + 10, y + 10), colour, "texture " + name)
    screen.expect_region(picture, (0, 0, 640, 240), (0, 0, 0), "above the textured square")


def drive(ctx):
    elements_screen.run_phases(ctx, [
        covers((255, 255, 255), "white square"),
        covers((255, 128, 64), "blend (1, 0.5, 0.25)"),
        # The alpha scales the colour drawn into the target and again its copy onto the window.
        covers((64, 64, 64), "alpha 0.5"),
        covers((64, 32, 0), "blend (1, 0.5, 0) at alpha 0.5"),
        quadrants,
        covers((255, 255, 255), "texture unloaded"),
    ])
