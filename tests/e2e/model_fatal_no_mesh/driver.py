# A file whose root's first child is a camera gives no vertices, which the vertex buffer refuses.
import models


def prepare(game):
    models.prepare_fatal(game, "camera_first")
