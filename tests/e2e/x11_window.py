"""X11 helpers for cases that drive the engine's window: find it, read its geometry and title,
focus it, send real input with xdotool, and ask it to close the way a window manager does."""
import ctypes
import ctypes.util
import os
import re
import subprocess
import time


def run(*command, timeout=60):
    """Runs a tool; a failure or a hang is a failed case (the runner then stops the engine). A
    tool that takes a fraction of a second can take many on a busy machine, whose X server waits
    its turn too: only a tool that hangs may fail the case."""
    words = [str(word) for word in command]
    try:
        result = subprocess.run(words, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise AssertionError("%s did not finish within %s s" % (" ".join(words), timeout))
    if result.returncode != 0:
        raise AssertionError("%s failed: %s" % (" ".join(words), result.stderr))
    return result.stdout


def xdotool(*args):
    return run("xdotool", *args)


def find_window(pid, timeout=60.0):
    """The X window of the engine process pid (SDL tags its windows with _NET_WM_PID)."""
    deadline = time.time() + timeout
    # What the last search said, so that a window that never turns up says why.
    last = "no search ran"
    while time.time() < deadline:
        # search fails while nothing matches
        try:
            ids = [int(word) for word in run("xdotool", "search", "--pid", pid).split()]
            last = "it found nothing"
        except AssertionError as error:
            ids = []
            last = str(error).strip() or "it failed without a message"
        if ids:
            return ids[0]
        time.sleep(0.05)
    raise AssertionError("no window of process %d appeared on display %s (the last search: %s; "
                         "the display's named windows: %s)"
                         % (pid, os.environ.get("DISPLAY", "(none)"), last, _named_windows()))


def _named_windows():
    """Each named window on the display with the process its _NET_WM_PID names, for a failure."""
    try:
        ids = subprocess.run(["xdotool", "search", "--name", "."], capture_output=True, text=True,
                             timeout=10).stdout.split()
        described = []
        for window in ids[:20]:
            owner = subprocess.run(["xdotool", "getwindowpid", window], capture_output=True, text=True,
                                   timeout=10)
            name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True,
                                  timeout=10)
            described.append("%s %r pid %s" % (window, name.stdout.strip(),
                                               owner.stdout.strip() or "(none)"))
        return ", ".join(described) or "none"
    except (OSError, subprocess.TimeoutExpired) as error:
        return "not listed (%s)" % error


def geometry(window):
    """(x, y, width, height) of the window's client area on the screen."""
    out = run("xwininfo", "-id", window)

    def field(name):
        match = re.search(r"%s:\s+(-?\d+)" % re.escape(name), out)
        if not match:
            raise AssertionError("xwininfo gave no %r:\n%s" % (name, out))
        return int(match.group(1))

    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height"))


def screen_size():
    out = run("xwininfo", "-root")
    return (int(re.search(r"Width:\s+(\d+)", out).group(1)),
            int(re.search(r"Height:\s+(\d+)", out).group(1)))


def title(window):
    return xdotool("getwindowname", window).rstrip("\n")


def wait_for_geometry(window, expected, timeout=30.0):
    """Waits until the window's geometry is expected (the X server applies changes later)."""
    deadline = time.time() + timeout
    current = geometry(window)
    while current != expected and time.time() < deadline:
        time.sleep(0.05)
        current = geometry(window)
    assert current == expected, "window geometry %s, expected %s" % (current, expected)


def focus(window):
    xdotool("windowfocus", "--sync", window)


def unfocus():
    """Gives the keyboard focus back to the root window, as clicking elsewhere would."""
    root = int(re.search(r"Window id:\s+(0x[0-9a-f]+)", run("xwininfo", "-root")).group(1), 16)
    xdotool("windowfocus", root)


def pointer():
    out = xdotool("getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"])


def move(x, y, timeout=30.0):
    """Puts the pointer at (x, y) and waits until the server has it there."""
    xdotool("mousemove", x, y)
    deadline = time.time() + timeout
    while pointer() != (x, y):
        if time.time() > deadline:
            raise AssertionError("pointer at %s, not at %s" % (pointer(), (x, y)))
        time.sleep(0.02)


def close_request(window):
    """Sends WM_DELETE_WINDOW, the message a window manager sends for the close button."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = xlib.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the X display")
    try:
        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        if not xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
            raise AssertionError("XSendEvent failed")
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


def corner_start(window):
    """The window's client origin, with the pointer put near its top-left corner. The pointer
    starts at the window's centre, so the first move a case makes from the corner is a real
    motion over the window."""
    x, y, _, _ = geometry(window)
    move(x + 5, y + 5)
    return x, y
