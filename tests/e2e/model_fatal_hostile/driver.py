# Every file of models.HOSTILE loaded at start, which the library would not survive: each is
# refused with its line and stops the engine with the loader's fatal message, where it crashed
# (a stack overflowed in the library) or, for the large array, took gigabytes. The case's own
# run loads the first; check runs the engine again on each of the others, the same way.
import os
import resource
import shutil
import subprocess

import fbx_files
import models

FATAL = "Moxtrell assertion!\n----------------------\nFailed importing the file to the FBX scene\n\nFBXLoader::Load::"
# The engine's peak resident size over all of them, in kB: about 140 MB at rest, where the large
# array alone took 2.2 GB.
PEAK_KB = 512 * 1024


def prepare(game):
    models.prepare_fatal(game, models.HOSTILE[0][0])


def check(ctx):
    failures = []
    for scene, reason in models.HOSTILE[1:]:
        game = ctx.game + "-" + scene
        shutil.rmtree(game, ignore_errors=True)
        shutil.copytree(ctx.game, game)
        fbx_files.write_scene(scene, os.path.join(game, "model.fbx"))
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        run = subprocess.run([ctx.proc.args[0], "-src_directory", game], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, cwd=game, env=env, timeout=60)
        out = run.stdout.decode("utf-8", "replace")
        refusal = "! (FBXLoader) Refused '%s/model.fbx' at byte " % game
        at = out.find(refusal)
        if run.returncode != 1:
            failures.append("%s: exit status %s, expected 1" % (scene, run.returncode))
        elif at < 0 or not out[at:].split("\n", 1)[0].endswith(reason) or out.find(FATAL, at) < 0:
            failures.append("%s: no refusal ending %r and then the fatal message" % (scene, reason))
        elif "still running" in out or "FBX-" in out:
            failures.append("%s: the game ran on, or the library read the file" % scene)
        if failures and failures[-1].startswith(scene):
            failures[-1] += "\n" + out[-3000:]
        shutil.rmtree(game, ignore_errors=True)
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    if peak >= PEAK_KB:
        failures.append("a run's peak resident size reached %d kB" % peak)
    assert not failures, "\n".join(failures)
