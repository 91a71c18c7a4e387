# A polygon naming a control point past the end of the list is refused, never read.
import models


def prepare(game):
    models.prepare_fatal(game, "control_point_out_of_range")
