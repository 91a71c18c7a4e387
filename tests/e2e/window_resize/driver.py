# setSize re-centres the window at its new size and renames it; a resize from outside (as a
# window manager would make it) reaches the script through the message pump.
import x11_window as x11


def drive(ctx):
    ctx.wait_for("$ waiting for an outside resize\n")
    window = x11.find_window(ctx.proc.pid)
    screen_width, screen_height = x11.screen_size()
    x11.wait_for_geometry(window, ((screen_width - 800) // 2, (screen_height - 600) // 2, 800, 600))
    assert x11.title(window) == "Renamed window", x11.title(window)
    x11.xdotool("windowsize", "--sync", window, 1000, 700)
