"""What the model cases share: fixture files written into the game before the engine starts,
a model file rewritten while it runs, the fatal cases' one-line game, and the check of a model
of the file's unit square drawn with quadrants.png."""
import os
import shutil
import time

import fbx_files
import screen

BLACK = (0, 0, 0)
QUADRANTS = [(0.25, 0.25, (255, 0, 0)), (0.75, 0.25, (0, 255, 0)), (0.25, 0.75, (0, 0, 255)),
             (0.75, 0.75, (255, 255, 0))]


def textured(picture, x, y, size, label):
    """The unit square scaled by size at script (x, y) under the orthographic camera: window x
    from 320 + x to 320 + x + size, y from 240 - y - size to 240 - y, its texture upright (red top
    left, green top right, blue bottom left, yellow bottom right) and nothing around it."""
    left, bottom = 320 + x, 240 - y
    top = bottom - size
    for fx, fy, colour in QUADRANTS:
        cx, cy = int(left + fx * size), int(top + fy * size)
        half = max(2, size // 10)
        screen.expect_region(picture, (cx - half, cy - half, cx + half, cy + half), colour,
                             "%s quadrant at %.2f, %.2f" % (label, fx, fy))
    # Nothing around the square: a black frame of 10 pixels just outside it.
    for frame in [(left - 10, top - 10, left + size + 10, top - 1), (left - 10, bottom + 1, left + size + 10, bottom + 10),
                  (left - 10, top, left - 1, bottom), (left + size + 1, top, left + size + 10, bottom)]:
        screen.expect_region(picture, frame, BLACK, label + " surroundings")


def write_scenes(game, files):
    """files: {path in the game: scene name of fbx_files}."""
    for path, scene in files.items():
        fbx_files.write_scene(scene, os.path.join(game, path))


def rewrite(ctx, path, scene):
    # Past the watch's settling time, so the change is seen as one edit.
    time.sleep(0.2)
    fbx_files.write_scene(scene, os.path.join(ctx.game, path))


def peak_kb(ctx):
    """The engine's peak resident size so far."""
    with open("/proc/%d/status" % ctx.proc.pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise AssertionError("no VmHWM for the engine")


def prepare_hostile(game, names):
    """The reload cases' game: square.fbx, and each named scene as hostile/<name>.fbx, made
    before the engine starts so that writing them takes no time from the run."""
    write_scenes(game, {"square.fbx": "two_triangles"})
    os.mkdir(os.path.join(game, "hostile"))
    for name in names:
        fbx_files.write_scene(name, os.path.join(game, "hostile", name + ".fbx"))


def replace_square(ctx, name):
    """Puts hostile/<name>.fbx, made by prepare_hostile, in place of square.fbx, whole at once: a
    copy of megabytes on a busy machine can outlast the watch's settling time."""
    time.sleep(0.2)
    shutil.copyfile(os.path.join(ctx.game, "hostile", name + ".fbx"), os.path.join(ctx.game, "next.fbx"))
    os.replace(os.path.join(ctx.game, "next.fbx"), os.path.join(ctx.game, "square.fbx"))


def prepare_fatal(game, scene):
    """A game that loads one model file at its top level, which must stop the engine."""
    write_scenes(game, {"model.fbx": scene})
    with open(os.path.join(game, "main.js"), "w") as f:
        f.write("// Loads a model file that stops the engine.\n"
                "ContentManager.load('model', 'model.fbx');\n"
                "Log.info('still running');\n"
                "Game.Update = function () { Game.quit(); };\n")


# Files the library would read and could not survive, which the check refuses: each scene of
# fbx_files with the end of its refusal line. Model loops written as the library still reads them
# (every link type but "PP", ids it reads leniently, links in a scope that calls itself an array),
# chains linked the same ways, the nesting a comment ended by a carriage return or form feed
# hides, and an array larger than any model the engine loads needs.
TYPE_REFUSED = "the connection's type '%s' is not one of 'OO', 'OP', 'PO', 'PP'"
TWO_PARENTS = "the model 1000 is linked to a second parent"
HOSTILE = [
    ("model_loop_Oo", TYPE_REFUSED % "Oo"),
    ("model_loop_Oo_binary", TYPE_REFUSED % "Oo"),
    ("model_loop_XX", TYPE_REFUSED % "XX"),
    ("model_loop_XX_binary", TYPE_REFUSED % "XX"),
    ("model_loop_OO_space", TYPE_REFUSED % "OO "),
    ("model_loop_OO_space_binary", TYPE_REFUSED % "OO "),
    ("model_loop_PO", TWO_PARENTS),
    ("model_loop_PO_binary", TWO_PARENTS),
    ("model_loop_OP_empty", TWO_PARENTS),
    ("model_loop_OP_empty_binary", TWO_PARENTS),
    ("model_loop_1002x", "the connection's id '1002x' is not a plain 64-bit integer"),
    ("model_loop_1002_0", "the connection's id '1002.0' is not a plain 64-bit integer"),
    ("model_loop_2_63", "the object's id '9223372036854775808' is not a plain 64-bit integer"),
    ("model_loop_2_63_binary", TWO_PARENTS),
    ("model_loop_in_array_scope", TWO_PARENTS),
    ("nested_models_Oo_100000", TYPE_REFUSED % "Oo"),
    ("nested_models_Oo_100000_binary", TYPE_REFUSED % "Oo"),
    ("nested_models_PO_1001", "models nested deeper than 1000 levels through the connections"),
    ("nested_models_PO_1001_binary", "models nested deeper than 1000 levels through the connections"),
    ("hidden_nesting_cr", "at byte 1760: scopes nested deeper than 64 levels"),
    ("hidden_nesting_ff", "at byte 1760: scopes nested deeper than 64 levels"),
    ("extra_array_134217728",
     "the array declares 134217728 values of 8 bytes (1073741824 bytes), more than the 16777216 values an array of "
     "any model the engine loads holds (4 for each of its 4194304 corners at most)"),
]
