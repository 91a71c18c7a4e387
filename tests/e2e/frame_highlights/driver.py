# Where a flat floor seen from above shows its light, worked out from the scene the script logs
# before each phase: a mirror-like floor is brightest where it mirrors the light into the eye, a
# matte one right under a point light, and evenly lit under a directional one.
import math

import fbx_files
import images
import screen

# The camera looks straight down with a vertical field of view of 90 degrees over 480 rows:
# a floor point (x, z) at depth h below the eye lands 240 / h pixels a unit from the middle.
WIDTH, HEIGHT = 640, 480


def prepare(game):
    for name, colour in [("white.png", (255, 255, 255)), ("black.png", (0, 0, 0)),
                         ("flat.png", (128, 128, 255))]:
        with open("%s/%s" % (game, name), "wb") as f:
            f.write(images.png(4, 4, colour))
    fbx_files.write_scene("upright_face", "%s/floor.fbx" % game)


def on_screen(eye, x, z):
    """The pixel (column, row) that shows the floor point, as brightest() counts pixels."""
    scale = (HEIGHT / 2.0) / eye[1]
    # Pixel i covers i to i + 1 of the picture: the one under a point is half a pixel short of it.
    return (WIDTH / 2.0 + (x - eye[0]) * scale - 0.5, HEIGHT / 2.0 + (z - eye[2]) * scale - 0.5)


def mirrored(eye, light):
    """The floor point (y = 0) whose reflection of the light reaches the eye."""
    if "direction" in light:
        dx, dy, dz = light["direction"]
        # The reflected ray goes back up along (dx, -dy, dz) to the eye.
        s = eye[1] / -dy
        return eye[0] - s * dx, eye[2] - s * dz
    # The light's mirror image under the floor, seen from the eye, through the floor.
    lx, ly, lz = light["point"]
    s = eye[1] / (eye[1] + ly)
    return eye[0] + (lx - eye[0]) * s, eye[2] + (lz - eye[2]) * s


def brightest(picture):
    """The middle of the pixels within one step of the brightest one, and that brightness."""
    values = [sum(picture.data[i:i + 3]) for i in range(0, len(picture.data), 3)]
    top = max(values)
    xs = ys = count = 0
    for at, value in enumerate(values):
        if value >= top - 3:
            xs += at % picture.width
            ys += at // picture.width
            count += 1
    return (xs / count, ys / count), top / 3.0


def expect_at(expected, label, near):
    def test(picture):
        (x, y), value = brightest(picture)
        assert value > 40, "%s: the brightest pixel is only %.0f" % (label, value)
        off = math.hypot(x - expected[0], y - expected[1])
        assert off <= near, "%s: brightest at (%.0f, %.0f), expected (%.0f, %.0f)" % (
            label, x, y, expected[0], expected[1])
    return test


def expect_even(label):
    def test(picture):
        found = picture.colours(100, 80, 540, 400)
        values = [sum(c) / 3.0 for c in found]
        assert min(values) > 40 and max(values) - min(values) <= 3, "%s: the floor's greys run from %.0f to %.0f" % (
            label, min(values), max(values))
    return test


def check_for(scene):
    eye, light = scene["eye"], scene["light"]
    label = "%s floor under a %s light" % (scene["look"], "point" if "point" in light else "directional")
    if scene["look"] == "mirror":
        # The normal reaches the lighting in 8 bits a component, tilted by up to half a step:
        # that moves the spot by a few pixels (a mirrored one lands some 200 pixels away).
        return expect_at(on_screen(eye, *mirrored(eye, light)), label, 8)
    if "point" in light:
        x, _, z = light["point"]
        return expect_at(on_screen(eye, x, z), label, 4)
    return expect_even(label)


def drive(ctx):
    screen.run_logged_cases(ctx, check_for)
