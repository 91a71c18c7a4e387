"""The game once more with a main.js that does not compile: its error names main.js too."""
import os
import shutil
import signal
import subprocess
import time

BROKEN_MAIN = """// Nothing of this runs.
Log.info('never printed');
Game.Update = function () { Game.quit() ;; ) };
"""

EXPECTED = "\n\tSyntaxError: Unexpected token ')'\n    at main.js:3:44\n"


def check(ctx):
    game = ctx.game + "_broken_main"
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(ctx.game, game)
    with open(os.path.join(game, "main.js"), "w") as f:
        f.write(BROKEN_MAIN)
    command = [ctx.proc.args[0], "-src_directory", game]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=game, env=env)
    out = b""
    deadline = time.time() + 30
    try:
        # Without callbacks the game runs until it is told to stop.
        os.set_blocking(proc.stdout.fileno(), False)
        while time.time() < deadline and EXPECTED.encode() not in out and proc.poll() is None:
            out += proc.stdout.read() or b""
            time.sleep(0.05)
    finally:
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
        rest, _ = proc.communicate(timeout=30)
        out += rest or b""
    text = out.decode("utf-8", "replace")
    assert EXPECTED in text, "no place for main.js's syntax error:\n%s" % text[-3000:]
    assert "never printed" not in text, "main.js ran"
