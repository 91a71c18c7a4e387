# The close button, as a window manager reports it: WM_DELETE_WINDOW.
import x11_window as x11


def drive(ctx):
    ctx.wait_for("$ ready\n")
    x11.close_request(x11.find_window(ctx.proc.pid))
