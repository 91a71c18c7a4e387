# The window is a real X11 window with the engine title, a 640 by 480 client area, centred.
import x11_window as x11


def drive(ctx):
    ctx.wait_for("$ ready\n")
    window = x11.find_window(ctx.proc.pid)
    assert x11.title(window) == "Moxtrell_D3D11_Release 0.0", x11.title(window)
    screen_width, screen_height = x11.screen_size()
    x11.wait_for_geometry(window, ((screen_width - 640) // 2, (screen_height - 480) // 2, 640, 480))
    # The script quits on the motion; the server may reset once the engine has gone, so the
    # pointer's arrival is not awaited.
    x, y, _, _ = x11.geometry(window)
    target = (x + 10, y + 10) if x11.pointer() != (x + 10, y + 10) else (x + 20, y + 20)
    x11.xdotool("mousemove", *target)
