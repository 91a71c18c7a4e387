# The middle of the picture shows the one face of the cube map the mirror reflects there.
import images
import screen

FACES = {"left": (255, 0, 0), "right": (0, 255, 0), "top": (0, 0, 255), "bottom": (255, 255, 0),
         "front": (255, 0, 255), "back": (0, 255, 255)}


def prepare(game):
    with open("%s/flat.png" % game, "wb") as f:
        f.write(images.png(4, 4, (128, 128, 255)))
    for name, colour in FACES.items():
        with open("%s/%s.png" % (game, name), "wb") as f:
            f.write(images.png(4, 4, colour))


def shows(face, label):
    def test(picture):
        found = picture.colours(310, 230, 331, 251)
        names = sorted(set(n for c in found for n, f in FACES.items() if screen.close(c, f, 3)))
        assert all(screen.close(c, FACES[face], 3) for c in found), "%s: the middle shows %s (%s), not %s" % (
            label, names, sorted(found)[:4], face)
    return test


def drive(ctx):
    screen.run_logged_cases(ctx, lambda case: shows(case["face"], case["label"]))
