# Parent red, child green, grandchild blue: where the chain of transforms puts each of them.
import elements_screen

RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)


def family(x, y, size, colours, label):
    """The parent's square at window (x, y), the child two squares right, the grandchild two
    squares below the child."""
    parent, child, grandchild = colours
    return elements_screen.scene([
        ((x, y, x + size, y + size), parent, "parent"),
        ((x + 2 * size, y, x + 3 * size, y + size), child, "child"),
        ((x + 2 * size, y + 2 * size, x + 3 * size, y + 3 * size), grandchild, "grandchild"),
    ], label)


def drive(ctx):
    quarter = lambda c: tuple(64 if v else 0 for v in c)
    elements_screen.run_phases(ctx, [
        family(120, 140, 40, (RED, GREEN, BLUE), "at (-200, -100)"),
        family(420, 290, 40, (RED, GREEN, BLUE), "moved to (100, 50)"),
        family(420, 290, 40, (quarter(RED), quarter(GREEN), quarter(BLUE)), "parent alpha 0.5"),
        family(420, 290, 40, (quarter(RED), GREEN, BLUE), "child alpha 1"),
        family(420, 290, 20, (quarter(RED), GREEN, BLUE), "parent scaled to 20"),
    ])
