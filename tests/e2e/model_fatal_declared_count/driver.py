# An array declaring 2,147,483,646 doubles over 12 is refused before the library allocates them.
import models


def prepare(game):
    models.prepare_fatal(game, "declared_count")
