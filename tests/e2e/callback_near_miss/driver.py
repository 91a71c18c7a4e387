"""Saves main.js twice: once unchanged but for its version, once without Draw."""
from saving import save

MAIN = open(__file__.replace("driver.py", "main.js")).read()


def drive(ctx):
    path = "%s/main.js" % ctx.game
    at = ctx.wait_for("$ running version 1\n")
    save(path, MAIN.replace("var version = 1;", "var version = 2;\nupdates = 0;"))
    at = ctx.wait_for("$ running version 2\n", after=at)
    version_3 = MAIN.replace("var version = 1;", "var version = 3;").replace("Game.Draw = function () {};", "delete Game.Draw;")
    save(path, version_3 + "Game.Update = function () { Log.info('running version 3'); Game.quit(); };\n")
