"""Saves main.js again and again while the engine runs: the let of the first save is declared
again by the second, the third declares the var's name with let, the fourth assigns the let."""

import os

VERSIONS = [
    "var speed = 1;\nlet boost = 2;\nGame.OnReload = function () { Log.info('v2 OnReload, boost ' + boost); };\n",
    # Nothing of it runs: the log line and the new OnReload never come.
    "Log.info('v3 ran');\nvar speed = 1;\n\tlet boost = 3;\n"
    "Game.OnReload = function () { Log.info('v3 OnReload, boost ' + boost); };\n",
    "var a = 1;\nconst speed = 4;\nGame.OnReload = function () { Log.info('v4 OnReload'); };\n",
    "var speed = 1;\nboost = 5;\n"
    "Game.OnReload = function () { Log.info('v5 OnReload, boost ' + boost); Game.quit(); };\n",
]


def drive(ctx):
    at = ctx.wait_for("$ ready")
    for text in VERSIONS:
        with open(os.path.join(ctx.game, "main.js"), "w") as f:
            f.write(text)
        at = ctx.wait_for(" OnReload", after=at)
