"""Changes the watched file once the old callback has outlived the collections, then, once the
old callback has run on after that reload, the required script."""
import os


def drive(ctx):
    ctx.wait_for("$ the old Update ran 5 times after full collections\n")
    with open(os.path.join(ctx.game, "flag.txt"), "w") as f:
        f.write("changed\n")
    ctx.wait_for("$ the old Update runs on after flag.txt was reloaded\n")
    with open(os.path.join(ctx.game, "more.js"), "a") as f:
        f.write("more = false;\n")
