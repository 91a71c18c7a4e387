# A UV layer mapped by polygon (one UV a polygon), which the library drops: the mapping is read
# from the file and refused.
import models


def prepare(game):
    models.prepare_fatal(game, "uv_by_polygon")
