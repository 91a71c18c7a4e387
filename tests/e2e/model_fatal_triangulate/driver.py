# A mesh with a four-sided polygon stops the engine at its first load.
import models


def prepare(game):
    models.prepare_fatal(game, "quad")
