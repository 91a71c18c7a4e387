"""Makes a file read-only and writes CR LF bytes while the engine waits, then checks what IO wrote."""

import os


def drive(ctx):
    ctx.wait_for("Loaded file 'main.js'")
    os.chmod(os.path.join(ctx.game, "ro.txt"), 0o444)
    with open(os.path.join(ctx.game, "..", "outside.txt"), "w") as f:
        f.write("beside the game\n")
    with open(os.path.join(ctx.game, "levels", "crlf.txt"), "wb") as f:
        f.write(b"a\r\nb\nc\r")
    open(os.path.join(ctx.game, "go.txt"), "w").close()


def check(ctx):
    def raw(name):
        with open(os.path.join(ctx.game, name), "rb") as f:
            return f.read()
    assert raw("out/lines.txt") == b"one\r\ntwo\r\n\r\nlast", raw("out/lines.txt")
    assert raw("out/empty.txt") == b""
    assert raw("out/result.txt") == b"r"
    assert not os.path.exists(os.path.join(ctx.game, "out/partial.txt"))
    assert not os.path.exists(os.path.join(ctx.game, "nowhere"))
    assert not os.path.exists(os.path.join(ctx.game, "deep"))
    # The engine runs as root here: the mode bits alone keep the read-only file intact.
    assert raw("ro.txt") == open(os.path.join(ctx.case_dir, "ro.txt"), "rb").read(), raw("ro.txt")
    beside = os.path.dirname(os.path.abspath(ctx.game))
    assert not os.path.exists(os.path.join(beside, "escape.txt"))
    assert not os.path.exists(os.path.join(beside, "made"))
    assert sorted(os.listdir(os.path.join(ctx.game, "levels"))) == [
        ".hidden", ".hidden_dir", "B.json", "_under.json", "crlf.txt", "one.json", "sub"]
