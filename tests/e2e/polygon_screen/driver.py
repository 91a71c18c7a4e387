# Under the orthographic camera, with invert-Y off, a polygon vertex at (x, y) shows at window
# pixel (320 + x, 240 + y). Points well inside each shape, and just outside where a shape must
# not reach, are checked; lines are one pixel wide and may fall on either side of a row boundary.
import elements_screen

BLACK, RED, GREEN, BLUE = (0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)
CYAN, YELLOW, MAGENTA, WHITE = (0, 255, 255), (255, 255, 0), (255, 0, 255), (255, 255, 255)


def scene(first_triangle, strip, half, line_strip):
    points = [
        # The triangle list: its first triangle, beyond its long side, and the green one.
        ((90, 60), first_triangle, "first triangle"), ((150, 120), BLACK, "beyond the first triangle"),
        ((210, 60), GREEN, "second triangle"), ((270, 120), BLACK, "beyond the second triangle"),
        # The two lines of the list, and between them the segment a strip adds.
        ((170, 290), YELLOW, "first line"), ((70, 290), YELLOW, "first line's start"),
        ((170, 340), YELLOW, "second line"), ((170, 315), YELLOW if line_strip else BLACK, "joining segment"),
        # The textured square's quadrants.
        ((395, 315), RED, "texture top left"), ((445, 315), GREEN, "texture top right"),
        ((395, 365), BLUE, "texture bottom left"), ((445, 365), YELLOW, "texture bottom right"),
        # The magenta square: its first triangle, then the second once it is a strip.
        ((540, 60), MAGENTA, "magenta first triangle"),
        ((600, 120), MAGENTA if half else BLACK, "magenta second triangle"),
        ((320, 220), BLACK, "background"), ((600, 300), BLACK, "background"),
    ]
    colour, top = strip
    points += [((380, top + 2), colour, "strip's first triangle"), ((460, top + 98), colour, "strip's second triangle"),
               ((420, top - 10), BLACK, "above the strip"), ((420, top + 110), BLACK, "below the strip")]
    return points


def drive(ctx):
    phases = [
        (RED, (BLUE, 40), False, False, "built"),
        (RED, (BLUE, 40), False, False, "edited without a flush"),
        (CYAN, (WHITE, 60), False, False, "flushed"),
        (CYAN, (WHITE, 60), True, True, "new topologies"),
        (CYAN, (WHITE, 60), True, True, "refused builds"),
    ]
    elements_screen.run_phases(ctx, [
        elements_screen.points(scene(*phase[:4]), phase[4], near=1) for phase in phases])
