#!/usr/bin/env python3
"""Runs the engine on one end-to-end case folder and checks what it printed and wrote.

A case is a folder with a main.js (and any content it needs) and a case.json:
  args        extra command-line words after -src_directory (default [])
  exit        expected exit status (default 0)
  in_order    substrings that must appear in standard output, each after the previous one
  present     substrings that must appear anywhere
  absent      substrings that must not appear
  ends_with   text that standard output must end with (after stripping trailing white space)
  count       {substring: n}: how often a substring must appear
  env         extra environment variables
  timeout     seconds before the run counts as hung (default 60)
  serial      run alone (cases that send real input to the window)
  no_fonts    do not give the game the test font (every other case gets fonts/arial.ttf)
  file_size_limit  bytes no file the engine writes may grow past (as `ulimit -f` sets it), with
              the signal for a file grown too large ignored, so such a write fails as on a full disk
  as_another_user  run the engine as a user who does not own the game folder (nobody, through
              setpriv, when the tests run as root); the case is skipped (exit status 77) when
              that cannot be done
  memory_limit  bytes of address space the engine may take (as `ulimit -v` sets it); not applied to
              an engine built with the address sanitizer, whose shadow memory is larger than any
Every game also gets phases.js, the stepping through phases that screen-reading cases share.
A driver.py beside it may define prepare(game), called with the copied game folder before the
engine starts (to write fixture files), drive(ctx), called while the engine runs, and check(ctx),
called after it ends; ctx has .proc, .game (the copied game folder), .output() and .wait_for().

By hand: python3 tests/e2e/run_case.py tests/e2e/<case> --engine build/moxtrell
"""
import argparse
import importlib.util
import json
import os
import resource
import shutil
import select
import signal
import subprocess
import sys
import threading
import time


class Context:
    def __init__(self, proc, game, case_dir):
        self.proc = proc
        self.game = game
        self.case_dir = case_dir
        self._chunks = []
        self._lock = threading.Lock()
        self._fd = proc.stdout.fileno()
        self._open = True
        os.set_blocking(self._fd, False)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _drain(self):
        # Called under the lock, by the reader and by output() alike, so that output() holds
        # every line printed before the call, however late a busy machine wakes the reader.
        while self._open:
            try:
                raw = os.read(self._fd, 65536)
            except BlockingIOError:
                return
            if not raw:
                self._open = False
                return
            self._chunks.append(raw)

    def _read(self):
        while True:
            select.select([self._fd], [], [], 0.1)
            with self._lock:
                self._drain()
                if not self._open:
                    return

    def output(self):
        with self._lock:
            self._drain()
            return b"".join(self._chunks).decode("utf-8", "replace")

    def wait_for(self, text, timeout=30.0, after=0):
        """Waits until text appears in the output past offset after; returns its end offset."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            out = self.output()
            at = out.find(text, after)
            if at >= 0:
                return at + len(text)
            if self.proc.poll() is not None:
                self._reader.join(2)
                out = self.output()
                at = out.find(text, after)
                if at >= 0:
                    return at + len(text)
                raise AssertionError("engine exited before printing %r" % text)
            time.sleep(0.02)
        raise AssertionError("timed out waiting for %r" % text)

    def finish(self, timeout):
        try:
            self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("engine did not exit within %s s" % timeout)
        self._reader.join(5)


def load_driver(case_dir):
    path = os.path.join(case_dir, "driver.py")
    if not os.path.exists(path):
        return None
    spec = importlib.util.spec_from_file_location("driver", path)
    module = importlib.util.module_from_spec(spec)
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    spec.loader.exec_module(module)
    return module


def sanitized(engine):
    """Whether the engine was built with the address sanitizer."""
    with open(engine, "rb") as f:
        return b"libasan.so" in f.read()


def limits(case, engine):
    """What to run in the engine's process before it starts: the case's resource limits."""
    file_size = case.get("file_size_limit")
    memory = case.get("memory_limit")
    if memory is not None and sanitized(engine):
        memory = None
    if file_size is None and memory is None:
        return None

    def apply():
        if file_size is not None:
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, file_size))
        if memory is not None:
            resource.setrlimit(resource.RLIMIT_AS, (memory, memory))
    return apply


def check_output(case, out):
    failures = []
    pos = 0
    for text in case.get("in_order", []):
        at = out.find(text, pos)
        if at < 0:
            failures.append("missing (in order after offset %d): %r" % (pos, text))
        else:
            pos = at + len(text)
    for text in case.get("present", []):
        if text not in out:
            failures.append("missing: %r" % text)
    for text in case.get("absent", []):
        if text in out:
            failures.append("unexpected: %r" % text)
    for text, n in case.get("count", {}).items():
        if out.count(text) != n:
            failures.append("expected %d of %r, found %d" % (n, text, out.count(text)))
    if "ends_with" in case and not out.rstrip().endswith(case["ends_with"].rstrip()):
        failures.append("output does not end with %r" % case["ends_with"])
    return failures


# The exit status that ctest counts as a skipped test (SKIP_RETURN_CODE in tests/CMakeLists.txt).
SKIPPED = 77
NOBODY = 65534


def as_another_user(case, game, env):
    """The words that run the engine as a user who does not own the game, or a reason it cannot."""
    if not case.get("as_another_user"):
        return [], None
    if os.geteuid() != 0:
        return None, "only root can run the engine as a user who does not own the game"
    setpriv = shutil.which("setpriv")
    if setpriv is None:
        return None, "setpriv is not installed"
    prefix = [setpriv, "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups", "--"]
    # The X server's cookie is root's alone: the other user gets a copy it may read.
    cookie = env.get("XAUTHORITY")
    if cookie and os.path.exists(cookie):
        copy = game + ".Xauthority"
        shutil.copyfile(cookie, copy)
        os.chmod(copy, 0o644)
        env["XAUTHORITY"] = copy
    return prefix, None


# What a shared, overloaded X server does now and then, not what the engine does: a case whose
# window never showed up is run once more before it counts as failed.
WINDOW_MISSING = "no window of process"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case")
    parser.add_argument("--engine", default="build/moxtrell")
    parser.add_argument("--work", default="build/e2e")
    args = parser.parse_args()
    result, failures = run_case(args)
    if result != 0 and any(WINDOW_MISSING in failure for failure in failures):
        print("the window never appeared, running the case once more")
        result, failures = run_case(args)
    return result


def run_case(args):
    case_dir = os.path.abspath(args.case)
    name = os.path.basename(case_dir.rstrip("/"))
    with open(os.path.join(case_dir, "case.json")) as f:
        case = json.load(f)

    # The engine writes into its game folder (built-in shaders, script files), so it runs on a copy.
    game = os.path.abspath(os.path.join(args.work, name))
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(case_dir, game, ignore=shutil.ignore_patterns("case.json", "driver.py", "__pycache__"))
    fonts = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fonts")
    if (os.path.isdir(fonts) and not case.get("no_fonts")
            and not os.path.exists(os.path.join(game, "fonts"))):
        shutil.copytree(fonts, os.path.join(game, "fonts"))
    phases = os.path.join(os.path.dirname(os.path.abspath(__file__)), "phases.js")
    if not os.path.exists(os.path.join(game, "phases.js")):
        shutil.copy(phases, os.path.join(game, "phases.js"))

    driver = load_driver(case_dir)
    if driver is not None and hasattr(driver, "prepare"):
        driver.prepare(game)

    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env.update({k: str(v).replace("{game}", game) for k, v in case.get("env", {}).items()})
    command = [os.path.abspath(args.engine), "-src_directory", game] + [
        str(a).replace("{game}", game) for a in case.get("args", [])]
    prefix, impossible = as_another_user(case, game, env)
    if impossible is not None:
        print("%s skipped: %s" % (name, impossible))
        return SKIPPED, []
    if prefix:
        reachable = subprocess.run(prefix + ["test", "-x", command[0], "-a", "-r", game], timeout=60)
        if reachable.returncode != 0:
            print("%s skipped: user %d cannot reach the engine or the game folder" % (name, NOBODY))
            return SKIPPED, []
        command = prefix + command
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            stdin=subprocess.DEVNULL, cwd=game, env=env,
                            preexec_fn=limits(case, os.path.abspath(args.engine)))
    ctx = Context(proc, game, case_dir)
    failures = []
    try:
        if driver is not None and hasattr(driver, "drive"):
            driver.drive(ctx)
        ctx.finish(case.get("timeout", 60))
    except AssertionError as error:
        failures.append(str(error))
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    out = ctx.output()
    expected_exit = case.get("exit", 0)
    if proc.returncode != expected_exit and not failures:
        failures.append("exit status %s, expected %s" % (proc.returncode, expected_exit))
    failures += check_output(case, out)
    if not failures and driver is not None and hasattr(driver, "check"):
        try:
            driver.check(ctx)
        except AssertionError as error:
            failures.append("check: %s" % error)
    if failures:
        sys.stdout.write(out[-20000:])
        sys.stdout.write("\n---- %s failed:\n%s\n" % (name, "\n".join(failures)))
        return 1, failures
    print("%s passed" % name)
    return 0, failures


if __name__ == "__main__":
    sys.exit(main())
