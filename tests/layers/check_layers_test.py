#!/usr/bin/env python3
"""The layer check checked: on a copy of fixture/ with one break added, it fails and names exactly that break."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# name, files added to the fixture (path: text), whether its objects are built and read, and
# the breaks the check must report: none for the fixture as it stands, whose calls all go down.
CASES = [
    ("the fixture keeps to its floors", {}, True, []),
    ("an include of a floor above",
     {"src/core/Frames.h": '// The frame count.\n#pragma once\n\n#include "app/Game.h"\n'}, False,
     ['src/core/Frames.h:4: includes "app/Game.h": app/ is above core/']),
    ("a folder the doc does not list, and an include of it",
     {"src/tools/Tool.h": "// A tool.\n#pragma once\n",
      "src/core/Tools.h": '// Tools.\n#pragma once\n#include "tools/Tool.h"\n'}, False,
     ['src/tools/ is no floor of docs/architecture.md',
      'src/core/Tools.h:3: includes "tools/Tool.h": tools/ is no floor of docs/architecture.md']),
    ("a floor inside its parent's folder that includes the parent above it",
     {"src/core/parts/Clock.h": '// The clock.\n#pragma once\n\n#include "core/Log.h"\n'}, False,
     ['src/core/parts/Clock.h:4: includes "core/Log.h": core/ is above core/parts/']),
    ("a layer that includes a lower engine floor other than jobs",
     {"src/gfx/Logged.h": '// Logging in the layer.\n#pragma once\n#include "core/Log.h"\n'}, False,
     ['src/gfx/Logged.h:3: includes "core/Log.h": gfx/ may include only jobs/']),
    ("OpenGL outside the graphics layer",
     {"src/core/Draw.h": "// Drawing in the wrong place.\n#pragma once\n#include <epoxy/gl.h>\n"}, False,
     ["src/core/Draw.h:3: includes <epoxy/gl.h>: only gfx/ include <epoxy/*>, <GL/*>"]),
    ("a call that goes up through the linker",
     {"src/core/Exit.cpp": '// Leaving.\n#include "core/Log.h"\n\nvoid Exit() { Quit(); }\n'}, True,
     ["src/core/Exit.cpp uses Quit(), defined in src/app/Main.cpp: app/ is above core/"]),
]


def build(root, cxx):
    """Compiles every .cpp of the tree where a CMake build of it would leave its object."""
    objects = os.path.join(root, "build", "src", "CMakeFiles", "fixture.dir")
    for top, _, names in os.walk(os.path.join(root, "src")):
        for name in names:
            if name.endswith(".cpp"):
                source = os.path.join(top, name)
                target = os.path.join(objects, os.path.relpath(source, os.path.join(root, "src")) + ".o")
                os.makedirs(os.path.dirname(target), exist_ok=True)
                subprocess.run([cxx, "-std=c++17", "-I", os.path.join(root, "src"), "-c", source, "-o", target],
                               check=True)


def run(case, args):
    name, files, linked, expected = case
    with tempfile.TemporaryDirectory(prefix="moxtrell_layers_") as work:
        root = os.path.join(work, "tree")
        shutil.copytree(os.path.join(HERE, "fixture"), root)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        command = [sys.executable, args.checker, "--root", root, "--nm", args.nm]
        if linked:
            build(root, args.cxx)
            command += ["--build", os.path.join(root, "build")]
        result = subprocess.run(command, capture_output=True, text=True)
    lines = result.stdout.splitlines()
    # Every line but the closing count is one break.
    found = lines[:-1]
    faults = []
    if result.returncode != (1 if expected else 0):
        faults.append(f"exit code {result.returncode}")
    if sorted(found) != sorted(expected):
        faults.append("reported:\n    " + "\n    ".join(found or ["nothing"]) +
                      "\n  expected:\n    " + "\n    ".join(expected or ["nothing"]))
    if result.stderr:
        faults.append("stderr: " + result.stderr.strip())
    print(("ok    " if not faults else "FAIL  ") + name)
    for fault in faults:
        print("  " + fault)
    return not faults


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--checker", default=os.path.join(HERE, "..", "..", "scripts", "check-layers.py"))
    parser.add_argument("--cxx", default="c++")
    parser.add_argument("--nm", default="nm")
    args = parser.parse_args()
    passed = sum(run(case, args) for case in CASES)
    print(f"{passed} passed, {len(CASES) - passed} failed")
    return 0 if passed == len(CASES) else 1


if __name__ == "__main__":
    sys.exit(main())
