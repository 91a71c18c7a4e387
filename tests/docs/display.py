"""What the docs tests share: a private X server (their windows are the only ones on it, so reading
the screen needs no other test to keep out of the way, and several can run side by side), and a
running engine whose output is collected as it comes, the fenced blocks of a walkthrough, and a home
folder of the walkthrough's own."""
import contextlib
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

E2E = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
if E2E not in sys.path:
    sys.path.insert(0, E2E)


def blocks(text, language):
    """The fenced blocks of one language in a page, in the page's order."""
    return re.findall(r"```%s\n(.*?)```" % language, text, re.S)


@contextlib.contextmanager
def fresh_home(prefix):
    """A home folder of the walkthrough's own, removed afterwards however the walk ended."""
    home = tempfile.mkdtemp(prefix=prefix)
    try:
        yield home
    finally:
        shutil.rmtree(home, ignore_errors=True)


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


class Engine:
    """The engine started on a game folder; its output is read as it comes."""

    def __init__(self, command, game, env):
        self.proc = subprocess.Popen(command, cwd=game, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self._chunks = []
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for chunk in iter(lambda: self.proc.stdout.read1(65536), b""):
            self._chunks.append(chunk)

    def output(self):
        return b"".join(self._chunks).decode("utf-8", "replace")

    def wait_for(self, text, timeout, what, after=0):
        """Waits until the output past offset after holds text; returns the offset of its end.
        what says what did not happen when it times out."""
        deadline = time.time() + timeout
        while self.output().find(text, after) < 0:
            if self.proc.poll() is not None:
                self._reader.join(5)
                if self.output().find(text, after) >= 0:
                    break
                raise AssertionError("the engine stopped before %s" % what)
            if time.time() > deadline:
                raise AssertionError("%s within %d s did not happen" % (what, timeout))
            time.sleep(0.05)
        return self.output().find(text, after) + len(text)

    def stop(self):
        """Ctrl+C, as a player would press it; False when the engine did not quit on it."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
        quit = True
        try:
            self.proc.wait(60)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            quit = False
        self._reader.join(5)
        return quit
