# The quad covers window x 170 to 270 and y 240 to 340; the turned face x 370 to 470 and y 140
# to 240. Both must show the same lit colour, one brighter than the unlit 0.1.
import models
import screen


def prepare(game):
    models.write_scenes(game, {"face.fbx": "upright_face"})


def lit_alike(picture):
    quad = picture.colours(200, 270, 240, 310)
    face = picture.colours(400, 170, 440, 210)
    assert len(quad) == 1 and len(face) == 1, "uneven colours: quad %s, face %s" % (sorted(quad)[:4], sorted(face)[:4])
    (q,), (f,) = quad, face
    assert min(q) > 100, "the quad is not lit: %s" % (q,)
    assert screen.close(q, f, 2), "the quad is lit %s, the model face %s" % (q, f)


def drive(ctx):
    window = screen.window_of(ctx)
    ctx.wait_for("$ phase 1\n")
    screen.wait_for_picture(window, lit_alike)
    screen.signal(ctx, "step1")
