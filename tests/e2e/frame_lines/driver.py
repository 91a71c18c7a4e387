# The red line lies 100 units above the centre with invert-Y off and 100 below with it on: the world
# y is negated, and the target's texture reaches the window upside down through the screen quad
# (its bottom samples the texture's top row). The blue line stands 150 units left of the centre.
import screen

RED = (255, 0, 0)
BLUE = (0, 0, 255)
BLACK = (0, 0, 0)


def lines(red_row, empty_row):
    def test(picture):
        assert (picture.width, picture.height) == (640, 480)
        band = picture.colours(200, red_row - 2, 440, red_row + 3)
        assert RED in band, "no red line about row %d: %s" % (red_row, sorted(band))
        # The line spans x -200 to 200: columns 120 to 520, not the ends of the window.
        screen.expect_region(picture, (0, red_row - 2, 110, red_row + 3), BLACK, "left of the red line")
        screen.expect_region(picture, (530, red_row - 2, 640, red_row + 3), BLACK, "right of the red line")
        screen.expect_region(picture, (0, empty_row - 10, 640, empty_row + 10), BLACK, "mirror of the red line")
        column = picture.colours(167, 200, 174, 280)
        assert BLUE in column, "no blue line about column 170: %s" % sorted(column)
        # The half without the red line holds nothing beyond the blue one's rows.
        if red_row > 240:
            screen.expect_region(picture, (0, 0, 640, 180), BLACK, "top")
        else:
            screen.expect_region(picture, (0, 300, 640, 480), BLACK, "bottom")
    return test


def drive(ctx):
    window = screen.window_of(ctx)
    ctx.wait_for("$ phase 1\n")
    screen.wait_for_picture(window, lines(140, 340))
    screen.signal(ctx, "step1")
    ctx.wait_for("$ phase 2\n")
    screen.wait_for_picture(window, lines(340, 140))
    screen.signal(ctx, "step2")
