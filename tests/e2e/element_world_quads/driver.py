# Orthographic: a quad at script (x, y) with size s covers window x from 320 + x to 320 + x + s
# and, while invert-Y is off, window y from 240 - y to 240 - y + s (from 240 + y with it on).
# Perspective with the default 90-degree field of view: 240 / d pixels per unit at distance d.
import elements_screen

RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)


def ortho_quads(invert_y, label):
    def square(x, y, size, colour, name):
        top = 240 + y if invert_y else 240 - y
        return ((320 + x, top, 320 + x + size, top + size), colour, name)
    # In drawing order, lowest z first: z 1, z 2, then z 3 over both.
    return elements_screen.scene([square(-100, 100, 100, RED, "z 1"), square(0, 0, 100, BLUE, "z 2"),
                                  square(-50, 50, 100, GREEN, "z 3")], label)


def drive(ctx):
    elements_screen.run_phases(ctx, [
        ortho_quads(False, "orthographic"),
        ortho_quads(True, "orthographic with invert-Y"),
        # The far red quad (12 units at 20) first, then the green one (5 units at 10) at alpha 0.5
        # over it; drawn the other way round, the depth test would have kept red out.
        elements_screen.scene([((320, 240, 464, 384), RED, "far"), ((320, 240, 440, 360), (128, 128, 0), "near")],
                              "perspective"),
    ])
