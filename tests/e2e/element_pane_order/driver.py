# The pane shows half white over the red floor behind it; drawn before the floor it would hide
# the floor and show half white over black, (64, 64, 64) once the target is blended on.
import elements_screen
import screen

# The pane's middle lies a little above the middle of the picture.
PANE = (300, 200, 340, 230)


def pane_over_floor(label):
    return lambda picture: screen.expect_region(picture, PANE, (255, 128, 128), label, tolerance=3)


def drive(ctx):
    elements_screen.run_phases(ctx, [pane_over_floor("camera at y 10"), pane_over_floor("camera at y 0")])
