import models


def prepare(game):
    models.write_scenes(game, {"square.fbx": "two_triangles", "nested.fbx": "nested"})
