"""Changes the watched file once the old callback has outlived the collections."""
import os


def drive(ctx):
    ctx.wait_for("$ the old Update ran 5 times after full collections\n")
    with open(os.path.join(ctx.game, "flag.txt"), "w") as f:
        f.write("changed\n")
