# 201 million doubles declared over an 8 MB deflate stream: refused, not read with wrong data.
import models


def prepare(game):
    models.prepare_fatal(game, "short_stream")
