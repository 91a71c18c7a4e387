# In each phase the pointer goes onto the widget and off it again; at each stop the callback is
# awaited in the log and the window's pixel there shows whether the widget is drawn under the
# pointer, so the area is checked against the picture, not against numbers of its own.
import screen
import x11_window as x11

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def drive(ctx):
    window = screen.window_of(ctx)
    x, y = x11.corner_start(window)
    at = 0

    def go(point, expect, colour, pixel=None):
        nonlocal at
        x11.move(x + point[0], y + point[1])
        at = ctx.wait_for(expect, after=at)
        where = pixel or point
        picture = screen.grab(window)
        got = picture.pixel(*where)
        assert screen.close(got, colour), "after %r the pixel at %s is %s, not %s" % (
            expect, where, got, colour)

    def phase(number):
        nonlocal at
        at = ctx.wait_for("$ phase %d\n" % number, after=at)

    # 220..420 by 280..320 in the window.
    phase(1)
    go((400, 300), "$ bar enter\n", WHITE)
    go((320, 360), "$ bar leave\n", BLACK)
    # Turned a quarter about its centre: 300..340 by 200..400, now under the pointer.
    screen.signal(ctx, "step1")
    at = ctx.wait_for("$ bar enter\n", after=at)
    phase(2)
    assert screen.close(screen.grab(window).pixel(320, 360), WHITE), "the turned bar is not drawn under the pointer"
    go((400, 300), "$ bar leave\n", BLACK)
    # Moved: 100..140 by 40..240.
    screen.signal(ctx, "step2")
    phase(3)
    go((120, 200), "$ bar enter\n", WHITE)
    go((320, 360), "$ bar leave\n", BLACK)
    screen.signal(ctx, "step3")
    phase(4)
    # The top widget covers 320..370 by 60..85: the pointer in the bar above it is at its edge.
    go((340, 20), "$ top enter\n", WHITE, pixel=(340, 60))
    assert screen.close(screen.grab(window).pixel(340, 20), BLACK), "no black bar above the picture"
    # The near widget (170..220 by 70..95) does not touch the edge: in the bar above it nothing.
    go((180, 20), "$ top leave\n", BLACK, pixel=(180, 60))
    go((180, 80), "$ near enter\n", WHITE)
    screen.signal(ctx, "step4")
