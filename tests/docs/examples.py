#!/usr/bin/env python3
"""Runs every JavaScript example of docs/*.md in the engine and reads the screen where the text
says what shows.

The line before each ```js fence says what the example is:
  <!-- example: game -->                        a whole main.js
  <!-- example: piece -->                       run at the end of the harness game (README.md)
  <!-- example: piece, after the one before --> the same, after the piece before it on the page
  <!-- example: harness -->                     the harness game itself (once, in README.md)
  <!-- example: walkthrough -->                 a walkthrough's main.js, run by its own test
  <!-- example: not run -->                     a fragment of syntax
  <!-- example: file PATH -->                   a file the examples use, written at PATH in
                                                every game folder (JSON blocks too)
Each game gets a folder with the test font, the sample game's ball, the FIXTURES below and
every file example. A game must run without an error or a warning (left-out callbacks aside)
until it has drawn five frames, survive a hot reload of its main.js (hot reload is on: the
picture must still show what it showed, five frames after the file ran again), and shut down
cleanly when told to (Ctrl+C); the SCREEN table holds what the picture must show and LOGS what
the output must hold. The examples run side by
side, each on an X server of its own.

By hand: python3 tests/docs/examples.py --engine build/moxtrell [--only elements.md]
"""
import argparse
import json
import multiprocessing
import os
import re
import shutil
import sys

import display
import example_checks
import fbx_files
import images
import screen
import x11_window

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DOCS = os.path.join(ROOT, "docs")
SAMPLE = os.path.join(ROOT, "sample")
E2E = os.path.join(ROOT, "tests", "e2e")

MARK = re.compile(r"^\s*<!-- example: (.+?) -->\s*$")
FENCE = re.compile(r"^(\s*)```(\S*)\s*$")
READY = "docs example: 5 frames"
RELOADED = "$ Hot reloaded script 'main.js'"
# What a file run again says of what its first run made, and nothing else: a second load of
# the same path changes nothing.
AFTER_RELOAD = ("was already loaded", "was already added to the file watch", "Channel with name")

# Appended to every game: it says when five frames have been drawn, so that the test knows the
# example has run its start and a few frames before it reads the screen and quits the game.
# A probe is an expression of the example's names whose value the test reads from the log then.
EPILOGUE = """
// Added by the docs test.
(function () {
  var name = typeof Game.Draw === 'function' ? 'Draw' : 'Update';
  var callback = Game[name], frames = 0;
  Game[name] = function (dt) {
    if (typeof callback === 'function') callback(dt);
    if (++frames === 5) {
      %s
      Log.info('%s');
    }
  };
})();
"""
PROBE = "Log.info('docs probe ' + String(%s));"


# An unlit shader that brightens by its first uniform, for the effect examples.
GLOW = b"""cbuffer Global : register(b0) { float Time; float4x4 View; float4x4 Projection; };
cbuffer PerObject : register(b1) { float4x4 World; };
cbuffer Uniforms : register(b2) { float4 Glow; };
struct VSInput { float4 position : POSITION; float4 colour : COLOUR; };
struct PSInput { float4 position : SV_POSITION; float4 colour : COLOUR; };
PSInput VS(VSInput input)
{
  PSInput output;
  output.position = mul(mul(mul(input.position, World), View), Projection);
  output.colour = input.colour;
  return output;
}
float4 PS(PSInput input) : SV_TARGET { return input.colour * (1.0 + Glow.x); }
"""


def fixtures(game):
    """The files the examples name that no file example supplies."""
    def write(path, data):
        full = os.path.join(game, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    shutil.copytree(os.path.join(SAMPLE, "fonts"), os.path.join(game, "fonts"))
    write("textures/ball.png", open(os.path.join(SAMPLE, "textures", "ball.png"), "rb").read())
    write("textures/hero.png", images.png(64, 32, (200, 120, 40)))
    write("textures/coin.png", images.png(8, 8, (250, 200, 0)))
    write("textures/crate.png", images.png(8, 8, (160, 110, 60)))
    write("textures/crate_normal.png", images.png(8, 8, (128, 128, 255)))
    write("textures/flat_normal.png", images.png(4, 4, (128, 128, 255)))
    write("textures/grass.png", images.png(8, 8, (70, 150, 60)))
    write("textures/brush.png", images.png(8, 8, (255, 255, 255)))
    write("sounds/hit.wav", open(os.path.join(E2E, "sounds", "tone300.wav"), "rb").read())
    write("lib/vector.js", b"// A two-number vector.\nvar Vector = function (x, y) { this.x = x; this.y = y; };\n")
    write("levels/one.json", b'{"name": "one"}\n')
    write("effects/glow.fx", GLOW)
    os.makedirs(os.path.join(game, "save"), exist_ok=True)
    os.makedirs(os.path.join(game, "models"), exist_ok=True)
    fbx_files.write_scene("two_triangles", os.path.join(game, "models", "crate.fbx"))


class Example:
    def __init__(self, doc, line, language, mark, code):
        self.doc = doc
        self.line = line
        self.language = language
        self.mark = mark
        self.code = code
        self.before = None  # the piece this one goes on from

    @property
    def name(self):
        return "%s:%d" % (self.doc, self.line)

    def chain(self):
        pieces = []
        example = self
        while example is not None:
            pieces.insert(0, example.code)
            example = example.before
        return "\n".join(pieces)


def indented_code(lines, number):
    """An indented code block starts here: four spaces after a blank line, outside a list."""
    line = lines[number]
    if not (line.startswith("    ") or line.startswith("\t")) or not line.strip():
        return False
    if number == 0 or lines[number - 1].strip():
        return False
    previous = number - 1
    while previous >= 0 and not lines[previous].strip():
        previous -= 1
    return previous < 0 or not re.match(r"^(\s+|[-*] |\d+\. )", lines[previous])


def read_examples(problems):
    examples = []
    for name in sorted(os.listdir(DOCS)):
        if not name.endswith(".md"):
            continue
        with open(os.path.join(DOCS, name), encoding="utf-8") as f:
            lines = f.read().split("\n")
        number = 0
        last_piece = None
        while number < len(lines):
            fence = FENCE.match(lines[number])
            if not fence:
                if indented_code(lines, number):
                    problems.append("%s:%d: an indented code block; fence it (```js) and mark it"
                                    % (name, number + 1))
                number += 1
                continue
            indent, language = fence.group(1), fence.group(2)
            start = number
            number += 1
            body = []
            while number < len(lines) and lines[number].rstrip() != indent + "```":
                body.append(lines[number][len(indent):] if lines[number].startswith(indent) else lines[number])
                number += 1
            number += 1
            mark = MARK.match(lines[start - 1]) if start > 0 else None
            if not language:
                continue  # a diagram or plain text
            example = Example(name, start + 1, language, mark.group(1) if mark else None,
                              "\n".join(body) + "\n")
            if example.mark is None:
                if language == "js":
                    problems.append("%s: a JavaScript example without an example mark" % example.name)
                elif language == "json":
                    check_json(example, problems)
                continue
            kind = example.mark
            if kind == "piece, after the one before":
                if last_piece is None:
                    problems.append("%s: no piece before it on the page" % example.name)
                    continue
                example.before = last_piece
            elif kind.startswith("file "):
                if language == "json":
                    check_json(example, problems)
            elif kind not in ("game", "piece", "harness", "walkthrough", "not run"):
                problems.append("%s: unknown example mark %r" % (example.name, kind))
                continue
            if language != "js" and not kind.startswith("file ") and kind != "not run":
                problems.append("%s: only JavaScript is run as %r" % (example.name, kind))
                continue
            if kind in ("piece", "piece, after the one before"):
                last_piece = example
            examples.append(example)
    return examples


def check_json(example, problems):
    try:
        json.loads(example.code)
    except ValueError as error:
        problems.append("%s: the JSON does not parse: %s" % (example.name, error))


def build_games(examples, problems):
    """(example, main.js text) for every example that runs, and the file examples."""
    harnesses = [e for e in examples if e.mark == "harness"]
    if len(harnesses) != 1 or harnesses[0].doc != "README.md":
        problems.append("there must be one harness example, in README.md; found %s"
                        % [e.name for e in harnesses])
        return [], {}
    harness = harnesses[0]
    files = {}
    for e in examples:
        if e.mark.startswith("file "):
            path = e.mark[len("file "):].strip()
            if path in files:
                problems.append("%s: %s is already given by %s" % (e.name, path, files[path][0]))
            files[path] = (e.name, e.code)
    games = []
    for e in examples:
        if e.mark == "game":
            games.append((e, e.code))
        elif e.mark == "harness":
            games.append((e, e.code))
        elif e.mark.startswith("piece"):
            games.append((e, harness.code + "\n" + e.chain()))
        elif e.mark == "walkthrough" and e.doc not in ("new-game.md", "new-3d-scene.md"):
            problems.append("%s: only the walkthroughs hold walkthrough examples" % e.name)
    return games, files


def lines_of_concern(out):
    """Errors and warnings the game logged, left-out callbacks aside (they are reported by design)."""
    concern = []
    for line in out.splitlines():
        if (line.startswith("!") or line.startswith("?")) and "Could not find callback" not in line:
            concern.append(line)
    return concern


def save_picture(path, picture):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (picture.width, picture.height) + bytes(picture.data))


def run_game(job):
    """Runs one example's game; returns (name, failures, output)."""
    name, code, files, engine, work, check_index, logs, probes = job
    screen_check = None if check_index is None else example_checks.SCREEN[check_index][2]
    game = os.path.join(work, re.sub(r"[^A-Za-z0-9]+", "_", name))
    shutil.rmtree(game, ignore_errors=True)
    os.makedirs(game)
    fixtures(game)
    for path, (_, text) in files.items():
        full = os.path.join(game, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    script = code + EPILOGUE % ("\n      ".join(PROBE % p for p, _ in probes), READY)
    with open(os.path.join(game, "main.js"), "w", encoding="utf-8") as f:
        f.write(script)

    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    engine_run = display.Engine([engine, "-src_directory", game, "-reload", "true"], game, env)
    failures = []

    def look(when, picture_name):
        window = x11_window.find_window(engine_run.proc.pid)
        display.wait_viewable(window)
        last = []

        def test(picture):
            last[:] = [picture]
            screen_check(picture)
        try:
            screen.wait_for_picture(window, test, timeout=20)
        except AssertionError as error:
            failures.append("on screen%s: %s" % (when, error))
        if last:
            save_picture(os.path.join(game, picture_name), last[0])
    try:
        at = engine_run.wait_for(READY, 90, "drawing five frames")
        if screen_check is not None:
            look("", "screen.ppm")
        # Saved again as it stands: the game runs the file again, as a user's save would.
        with open(os.path.join(game, "main.js"), "w", encoding="utf-8") as f:
            f.write(script + "// saved again\n")
        at = engine_run.wait_for(RELOADED, 30, "the hot reload of main.js", after=at)
        engine_run.wait_for(READY, 90, "drawing five frames after the reload", after=at)
        if screen_check is not None and not failures:
            look(" after a hot reload", "screen-reloaded.ppm")
    except AssertionError as error:
        failures.append(str(error))
    if not engine_run.stop():
        failures.append("the game did not quit on Ctrl+C")
    out = engine_run.output()
    # Errors and warnings the table expects are the example's, as its text says.
    reloaded = out.find(RELOADED)
    first_run, second_run = (out, "") if reloaded < 0 else (out[:reloaded], out[reloaded:])
    concern = [line for line in lines_of_concern(first_run) + [
        line for line in lines_of_concern(second_run) if not any(text in line for text in AFTER_RELOAD)]
        if not any(text in line for text in logs)]
    if concern:
        failures.append("logged: %s" % concern[:6])
    for text in logs:
        if text not in out:
            failures.append("the log lacks %r" % text)
    for expression, value in probes:
        if "$ docs probe %s\n" % value not in out:
            failures.append("%s is not %s" % (expression, value))
    if engine_run.proc.returncode != 0:
        failures.append("exit status %s" % engine_run.proc.returncode)
    if not out.rstrip().endswith("> Shutdown succesful"):
        failures.append("no clean shutdown")
    return name, failures, out


_display = None


def start_worker():
    global _display
    _display = display.PrivateDisplay()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "moxtrell"))
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "docs-examples"))
    parser.add_argument("--only", help="run only the examples of this page (file name)")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    engine = os.path.abspath(args.engine)
    problems = []
    examples = read_examples(problems)
    games, files = build_games(examples, problems)

    # Every table entry names the one example it checks.
    def find(doc, snippet):
        found = [e for e, _ in games if e.doc == doc and snippet in e.code]
        if len(found) != 1:
            problems.append("%d runnable examples of %s contain %r, not one" % (len(found), doc, snippet))
            return None
        return found[0].name
    screens = {}
    for index, (doc, snippet, _) in enumerate(example_checks.SCREEN):
        name = find(doc, snippet)
        if name:
            screens[name] = index
    logs = {}
    for doc, snippet, texts in example_checks.LOGS:
        name = find(doc, snippet)
        if name:
            logs.setdefault(name, []).extend(texts)

    probes = {}
    for doc, snippet, expression, value in example_checks.PROBES:
        name = find(doc, snippet)
        if name:
            probes.setdefault(name, []).append((expression, value))

    jobs = [(e.name, code, files, engine, os.path.abspath(args.work), screens.get(e.name), logs.get(e.name, []),
             probes.get(e.name, []))
            for e, code in games if not args.only or e.doc == args.only]
    os.makedirs(args.work, exist_ok=True)
    failed = 0
    with multiprocessing.Pool(args.jobs, initializer=start_worker) as pool:
        for name, failures, out in pool.imap_unordered(run_game, jobs):
            if failures:
                failed += 1
                print("---- %s failed:\n  %s\n---- its output ends:\n%s" % (name, "\n  ".join(failures), out[-3000:]))
            else:
                print("%s passed%s" % (name, " (screen read)" if name in screens else ""))
        # Workers that end by themselves take their X servers with them.
        pool.close()
        pool.join()
    for problem in problems:
        print("problem: %s" % problem)
    print("%d examples run, %d failed, %d problems in the pages" % (len(jobs), failed, len(problems)))
    return 1 if failed or problems else 0


if __name__ == "__main__":
    sys.exit(main())
