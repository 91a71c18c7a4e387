# A model that is its own child's child, which the library would walk until its stack overflows.
import models


def prepare(game):
    models.prepare_fatal(game, "model_loop")
