# The pointer put at known places in the window's client area, each awaited in the log.
import x11_window as x11


def drive(ctx):
    at = ctx.wait_for("$ ready\n")
    x, y, _, _ = x11.geometry(x11.find_window(ctx.proc.pid))
    for cx, cy in ((160, 120), (480, 360), (0, 0), (639, 0)):
        x11.move(x + cx, y + cy)
        at = ctx.wait_for("$ at %d,%d " % (cx, cy), after=at)
    x11.xdotool("click", 3)
