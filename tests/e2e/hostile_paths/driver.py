"""Makes the named pipes, the links to /dev/zero and the files beside the game that main.js names."""
import os
import shutil

import fbx_files

KINDS = {"texture": "png", "shader": "fx", "model": "fbx", "sound": "wav", "effect": "json",
         "material": "json", "vantle": "json", "anim": "json"}


def prepare(game):
    names = ["%s_%s.%s" % ("%s", kind, ending) for kind, ending in KINDS.items()]
    names += ["%s.js", "%s.txt", "%s.ttf", "shaders/%s.hlsl"]
    for name in names:
        os.mkfifo(os.path.join(game, name % "pipe"))
        os.symlink("/dev/zero", os.path.join(game, name % "zero"))
    # Good files beside the game, which a path that climbs out would reach.
    outside = os.path.join(os.path.dirname(game), "hostile_paths_outside")
    shutil.rmtree(outside, ignore_errors=True)
    os.makedirs(outside)
    for name in ["ok.png", "ok.fx", "ok.wav", "ok_effect.json", "ok_material.json", "ok_vantle.json",
                 "ok_anim.json", "shaders/common.hlsl"]:
        shutil.copy(os.path.join(game, name), os.path.join(outside, os.path.basename(name)))
    with open(os.path.join(outside, "ok.js"), "w") as f:
        f.write("Log.info('a script outside the game ran');\n")
    with open(os.path.join(outside, "ok.txt"), "w") as f:
        f.write("text outside the game\n")
    shutil.copy(os.path.join(game, "fonts", "arial.ttf"), os.path.join(outside, "ok.ttf"))
    fbx_files.write_scene("two_triangles", os.path.join(outside, "ok.fbx"))
    fbx_files.write_scene("two_triangles", os.path.join(game, "ok.fbx"))


def check(ctx):
    for name in ["pipe.txt", "zero.txt"]:
        path = os.path.join(ctx.game, name)
        assert not os.path.isfile(path), name + " was replaced by a file"
    assert not os.path.exists(os.path.join(ctx.game, "pipe.txt.saving"))
