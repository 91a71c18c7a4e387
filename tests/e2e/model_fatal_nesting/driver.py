# 50,000 nested ASCII scopes, which overflowed the library's stack, are refused before it parses them.
import models


def prepare(game):
    models.prepare_fatal(game, "nested_ascii_50000")
