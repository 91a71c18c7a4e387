# The camera looks down from 20 units above the terrain's centre: the 15-unit grid covers window
# x and y from 230 to 410, lit by the light straight above to 1 / sqrt(3) of its green: the
# terrain's normal map is the engine's default, whose texel (0, 0, 1) tilts the normal 55
# degrees from the surface's. The raised block's slopes turn away from the light once flushed;
# without the light the terrain is black.
import elements_screen
import screen

SQUARE = (230, 150, 410, 330)
LIT = (0, 147, 0)
flat = elements_screen.scene([(SQUARE, LIT, "terrain")], "flat terrain")


def raised(picture):
    """The block shows inside the square, darker where its slopes lean, and nowhere outside it."""
    left, top, right, bottom = SQUARE
    shaded = 0
    for y in range(picture.height):
        for x in range(picture.width):
            got = picture.pixel(x, y)
            if left <= x < right and top <= y < bottom:
                assert got[0] <= 3 and got[2] <= 3 and got[1] <= LIT[1] + 3, "(%d, %d) is %s" % (x, y, got)
                shaded += not screen.close(got, LIT, 10)
            else:
                assert screen.close(got, (0, 0, 0)), "(%d, %d) outside the terrain is %s" % (x, y, got)
    assert shaded >= 500, "only %d pixels of the terrain changed after flush" % shaded


def drive(ctx):
    elements_screen.run_phases(ctx, [
        flat,
        # Heights set but not flushed: the same picture.
        flat,
        raised,
        elements_screen.scene([], "terrain without light"),
    ])
