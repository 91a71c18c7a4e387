# The pointer put at the letterbox's centre, its corner, inside it and on a bar, each awaited in
# the log.
import x11_window as x11


def drive(ctx):
    at = ctx.wait_for("$ ready\n")
    x, y, _, _ = x11.geometry(x11.find_window(ctx.proc.pid))
    for cx, cy in ((320, 240), (0, 60), (480, 330), (160, 10)):
        x11.move(x + cx, y + cy)
        at = ctx.wait_for("$ at %d,%d " % (cx, cy), after=at)
    x11.xdotool("click", 3)
