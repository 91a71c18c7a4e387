# 100,000 nested binary records, which overflowed the library's stack, are refused before it parses them.
import models


def prepare(game):
    models.prepare_fatal(game, "nested_binary_100000")
