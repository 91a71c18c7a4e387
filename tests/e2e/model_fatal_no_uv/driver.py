# A mesh without UV sets gives no vertices, which the vertex buffer refuses.
import models


def prepare(game):
    models.prepare_fatal(game, "no_uv")
