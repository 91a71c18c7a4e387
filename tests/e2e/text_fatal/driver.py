# The other fatal texts: the same game run again with each further case.
import os
import subprocess

CASES = [
    (1, "RichText formatting error! Aborting\n\n\t[b]x\n\nRichTextParser::Parse:"),
    (2, "RichText formatting error! Aborting\n\n\t[b]x[/ b]\n\nRichTextParser::Parse:"),
    (3, "Failed loading face for font 'fonts/ariali.ttfb'\n\nFont::Load::fonts/ariali.ttfb:"),
]


def check(ctx):
    command = list(ctx.proc.args[:-2])  # without the first case's "-text 0"
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    for number, text in CASES:
        run = subprocess.run(command + ["-text", str(number)], capture_output=True, cwd=ctx.game, env=env,
                             timeout=60)
        out = run.stdout.decode("utf-8", "replace")
        assert run.returncode == 1, "case %d: exit status %d\n%s" % (number, run.returncode, out[-3000:])
        assert "!!! \n\nMoxtrell assertion!\n----------------------\n" + text in out, \
            "case %d: no fatal text %r\n%s" % (number, text, out[-3000:])
        assert "never printed" not in out and "Shutting down" not in out, "case %d went on" % number
