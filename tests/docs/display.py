"""A private X server for the docs tests: their windows are the only ones on it, so reading the
screen needs no other test to keep out of the way, and several can run side by side."""
import ctypes
import os
import signal
import subprocess
import sys
import time

E2E = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
if E2E not in sys.path:
    sys.path.insert(0, E2E)


def _end_with_parent():
    # The server goes when the process that started it goes, however that ends.
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class PrivateDisplay:
    """Starts Xvfb on a free display number and points DISPLAY of this process at it."""

    def __init__(self, size="1024x768x24"):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size,
                                        "-nolisten", "tcp"], pass_fds=(write,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       preexec_fn=_end_with_parent)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                byte = pipe.read(1)
                if not byte:
                    raise AssertionError("Xvfb did not start")
                number += byte
        self.name = ":" + number.decode().strip()
        os.environ["DISPLAY"] = self.name

    def close(self):
        self.server.terminate()
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()


def wait_viewable(window, timeout=30.0):
    """Waits until the window is mapped: a grab of a window not yet shown gives no picture."""
    deadline = time.time() + timeout
    while "IsViewable" not in subprocess.run(["xwininfo", "-id", str(window)], capture_output=True,
                                             text=True, timeout=10).stdout:
        if time.time() > deadline:
            raise AssertionError("window %s never became viewable" % window)
        time.sleep(0.05)
