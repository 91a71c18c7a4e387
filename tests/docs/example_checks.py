"""What the examples of docs/ must show on screen, write to the log and hold in their names. Each
entry names its page and a line of its example, and must match exactly one example; a screen
check takes the window's picture (640 by 480, the render resolution) and raises AssertionError
when it is wrong. A LOGS entry's texts must appear in the output (an error or warning line that
holds one of them is the example's own, as its text says); a PROBES entry's expression, taken
after five frames, must give the value.

In the harness game (README.md) and under every orthographic camera at the origin, the world
point (x, y) is window pixel (320 + x, 240 - y) and the interface point (x, y) is window pixel
(320 + x, 240 + y)."""
import screen

BLACK = (0, 0, 0)


def filled(rectangle, colour, label, tolerance=4):
    """Every pixel of the rectangle (left, top, right, bottom; right and bottom excluded)."""
    return lambda picture: screen.expect_region(picture, rectangle, colour, label, tolerance)


def empty(rectangle, label):
    return filled(rectangle, BLACK, label + " (empty)")


def brightness(picture, rectangle):
    left, top, right, bottom = rectangle
    total = 0
    for y in range(top, bottom):
        for x in range(left, right):
            total += sum(picture.pixel(x, y))
    return total / float(3 * (right - left) * (bottom - top))


def brighter(near, far, label, factor=2.0):
    """The mean brightness of near is at least factor times that of far, and near is not black."""
    def check(picture):
        a, b = brightness(picture, near), brightness(picture, far)
        assert a > 10 and a >= factor * b, "%s: %s has brightness %.1f, %s %.1f" % (label, near, a, far, b)
    return check


def some(rectangle, test, least, label):
    """At least least pixels of the rectangle pass test(colour)."""
    def check(picture):
        left, top, right, bottom = rectangle
        count = sum(1 for y in range(top, bottom) for x in range(left, right) if test(picture.pixel(x, y)))
        assert count >= least, "%s: %d pixels of %s, expected at least %d" % (label, count, rectangle, least)
    return check


def all_of(*checks):
    def check(picture):
        for c in checks:
            c(picture)
    return check


def near(colour, expected, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def pixel(point, test, label):
    def check(picture):
        got = picture.pixel(*point)
        assert test(got), "%s: %s is %s" % (label, point, got)
    return check


def greenish(colour):
    r, g, b = colour
    return g > 20 and g > r + 10 and g > b + 10


def greyish(colour):
    r, g, b = colour
    return min(r, g, b) > 40 and max(r, g, b) - min(r, g, b) < 30


def turned_clockwise(label):
    """A bar of 300 by 20 pixels centred in the picture and turned by 0.5 clockwise: its right
    end down, its left end up, nothing where a counter-clockwise turn would put them."""
    return all_of(
        filled((404, 284, 412, 292), (255, 255, 255), label + ": its right end, down"),
        filled((228, 188, 236, 196), (255, 255, 255), label + ": its left end, up"),
        empty((404, 188, 412, 196), label + ": where a counter-clockwise turn puts the right end"))


SCREEN = [
    # game.md
    ("game.md", "function buildMenu()", all_of(
        filled((244, 194, 396, 226), (77, 102, 204), "the Play button", tolerance=6),
        filled((244, 254, 396, 286), (77, 102, 204), "the Quit button", tolerance=6),
        empty((244, 232, 396, 248), "between them"))),
    # new-game.md
    ("new-game.md", "walker.setScale(-64, 32)", all_of(
        filled((292, 228, 348, 252), (200, 120, 40), "the mirrored picture in the middle"),
        empty((360, 200, 440, 280), "right of it"))),
    # conventions.md
    ("conventions.md", "high.setTranslation(-25, 150)", all_of(
        filled((297, 92, 343, 138), (255, 0, 0), "the red square 150 above the middle"),
        empty((290, 145, 350, 240), "below it"))),
    ("conventions.md", "low.setTranslation(-25, 150)", all_of(
        filled((297, 392, 343, 438), (0, 255, 0), "the green square 150 below the middle"),
        empty((290, 240, 350, 385), "above it"))),
    ("conventions.md", "var corner = new Polygon()", all_of(
        filled((324, 244, 360, 280), (255, 255, 0), "the triangle below and right of the middle"),
        empty((200, 100, 440, 236), "above the middle"),
        empty((200, 240, 316, 400), "left of the middle"))),
    ("conventions.md", "var shown = triangle(-200, [0, 1, 2])", all_of(
        filled((124, 244, 160, 280), (0, 153, 255), "the counter-clockwise triangle"),
        empty((400, 200, 560, 400), "where the clockwise one is"))),
    # A bar of 300 turned by 0.5: the point 100 along it from its middle, one way and the other.
    ("conventions.md", "hand.setRotation(0, 0, 0.5)", turned_clockwise("the world bar")),
    ("conventions.md", "door.setRotation(0, 0.5, 0)", all_of(
        filled((222, 128, 230, 352), (255, 255, 255), "the near left edge, 237 high"),
        filled((375, 165, 385, 315), (255, 255, 255), "the far right edge"),
        empty((375, 130, 385, 150), "above the far right edge"),
        empty((375, 330, 385, 350), "below the far right edge"))),
    ("conventions.md", "lid.setRotation(0.5, 0, 0)", all_of(
        filled((210, 330, 430, 338), (255, 255, 255), "the near bottom edge, 237 wide"),
        filled((260, 176, 380, 184), (255, 255, 255), "the far top edge"),
        empty((205, 176, 235, 184), "left of the far top edge"),
        empty((405, 176, 435, 184), "right of the far top edge"))),
    ("conventions.md", "dial.setRotation(0, 0, 0.5)", all_of(
        turned_clockwise("the interface bar"),
        filled((274, 67, 366, 113), (255, 255, 255), "the card turned about x"),
        empty((274, 50, 366, 60), "above the shortened card"),
        empty((274, 121, 366, 135), "below the shortened card"))),
    ("conventions.md", "camera.setRotation(0, 0, 0.5)", all_of(
        filled((404, 188, 412, 196), (255, 255, 255), "the bar's right end, up"),
        filled((228, 284, 236, 292), (255, 255, 255), "the bar's left end, down"),
        empty((404, 284, 412, 292), "where a clockwise turn would put the right end"))),
    ("conventions.md", "camera.setRotation(0.45, 0, 0)", all_of(
        filled((305, 225, 335, 255), (255, 255, 255), "the square in the middle"),
        empty((0, 0, 640, 150), "the top of the picture"), empty((0, 330, 640, 480), "its bottom"))),
    ("conventions.md", "camera.setRotation(0, 0.45, 0)", all_of(
        filled((305, 225, 335, 255), (255, 255, 255), "the square in the middle"),
        empty((0, 0, 230, 480), "the left of the picture"), empty((410, 0, 640, 480), "its right"))),
    ("conventions.md", "glass.setAlpha(0.5)",
        filled((275, 195, 365, 285), (64, 64, 64), "the half-transparent square, alpha applied twice")),
    ("conventions.md", "target.setPostProcessing('effects/copy_once.json')",
        filled((275, 195, 365, 285), (128, 128, 128), "the half-transparent square, alpha applied once")),

    # elements.md
    ("elements.md", "ball.setTranslation(0, 100)", all_of(
        some((290, 310, 350, 370), lambda c: sum(c) > 150, 1500, "the ball 100 below the middle"),
        empty((0, 0, 640, 300), "above the ball"))),
    ("elements.md", "moon.setTranslation(1, 0)", all_of(
        filled((388, 344, 444, 400), (255, 255, 255), "the moon right of the ball's middle"),
        empty((460, 0, 640, 480), "right of the moon"))),
    ("elements.md", "score.setText('Score: [colour=FFD040]'", all_of(
        some((20, 18, 260, 50), lambda c: near(c, (255, 208, 64), 40), 8, "the yellow number"),
        some((20, 18, 260, 50), lambda c: min(c) > 200, 30, "the white 'Score:'"),
        empty((0, 60, 640, 480), "below the text"))),
    ("elements.md", "title.setShadowColour(1, 0, 0, 1)", all_of(
        some((318, 238, 520, 290), lambda c: c[0] > 200 and c[1] < 60 and c[2] < 60, 20, "the red shadow"),
        some((318, 238, 520, 290), lambda c: min(c) > 200, 20, "the white title"),
        empty((0, 0, 640, 236), "above the title"))),
    # The icon's right half, which the text after an icon without spaces covers, and the text.
    ("elements.md", "coins.setText('[icon=textures/coin.png]   12')", all_of(
        filled((46, 20, 62, 54), (250, 200, 0), "the coin's right half, uncovered", tolerance=8),
        some((70, 20, 130, 72), lambda c: min(c) > 200, 20, "the white 12 right of the coin"))),
    ("elements.md", "label.setScale(1 / 128, 1 / 40)", all_of(
        filled((258, 222, 270, 258), (51, 51, 204), "the button's left end"),
        filled((370, 222, 382, 258), (51, 51, 204), "the button's right end"),
        some((290, 225, 350, 255), lambda c: min(c) > 200, 15, "the white label"),
        empty((0, 0, 640, 218), "above the button"), empty((0, 262, 640, 480), "below the button"))),
    ("elements.md", "crate.setScale(100, 100, 100)", all_of(
        filled((325, 145, 415, 235), (255, 255, 255), "the model, its file z up"),
        empty((0, 245, 640, 480), "below the middle"))),
    ("elements.md", "var triangle = new Polygon()", all_of(
        pixel((323, 243), lambda c: c[0] > 180 and c[1] < 60 and c[2] < 60, "red at the origin"),
        pixel((323, 333), lambda c: c[1] > 180 and c[0] < 60 and c[2] < 60, "green below it"),
        pixel((413, 243), lambda c: c[2] > 180 and c[0] < 60 and c[1] < 60, "blue right of it"),
        empty((0, 0, 640, 236), "above the origin"))),
    ("elements.md", "ground.setHeight(16, 16, 3.5)", all_of(
        filled((234, 154, 406, 326), (70, 150, 60), "the painted terrain", tolerance=8),
        empty((0, 0, 640, 130), "the top of the window"), empty((0, 350, 640, 480), "its bottom"))),
    ("elements.md", "hero.setAnimation(walk)",
        filled((324, 244, 380, 300), (200, 120, 40), "the hero's frame")),

    # new-game.md
    ("new-game.md", "tile.setTranslation(-25, 150)", all_of(
        filled((297, 392, 343, 438), (255, 255, 255), "the tile 150 below the middle, world y turned down"),
        empty((290, 42, 350, 88), "where world y up puts it"))),
    ("new-game.md", "var hero = image('textures/hero.png', 0, 0, 64, 32)", all_of(
        filled((292, 228, 348, 252), (200, 120, 40), "the picture, its middle in the middle"),
        empty((360, 228, 400, 252), "right of it"))),
    ("new-game.md", "setShown(hero, heroArea, false)",
        empty((280, 220, 360, 260), "the hidden picture")),
    ("new-game.md", "target.setPostProcessing('effects/grey.json')", all_of(
        filled((280, 200, 360, 280), (76, 76, 76), "the red square in grey", tolerance=6),
        empty((200, 200, 260, 280), "left of it"))),
    # rendering.md
    ("rendering.md", "badge.spawn('hud')", all_of(
        filled((322, 242, 358, 278), (255, 255, 255), "the badge of the second target"),
        empty((0, 0, 640, 236), "above it"))),
    ("rendering.md", "lamp.setTranslation(-3, 1, 0)", all_of(
        brighter((236, 228, 260, 252), (380, 228, 404, 252), "next to the lamp and away from it", factor=3),
        some((180, 100, 460, 380), lambda c: 15 <= min(c) and max(c) <= 40, 20000, "the dim floor"),
        empty((0, 0, 640, 90), "the top of the window"))),
]

LOGS = [
    ("elements.md", "wall.rayIntersection", ["$ hit 50, miss false, long 50, lifted 60\n"]),
    ("content.md", "IO.write('save/score.json'", ["$ Saved 'save/score.json'\n"]),
    ("content.md", "ContentManager.load('vantle', 'level1.json');\nContentManager.unload", [
        "$ Unloaded file 'textures/crate.png'\n", "$ Unloaded file 'effects/glow.json'\n",
        "$ Unloaded vantle 'level1.json'\n"]),
    ("content.md", "ContentManager.load('material', 'materials/crate.json')", ["$ Loaded file 'materials/crate.json'\n"]),
    ("sound.md", "SoundSystem.play('sounds/hit.wav', 'effects')", ["Added channel group 'effects' to the sound system"]),
]

PROBES = [
    ("rendering.md", "function onPicture(p)",
     "(function () { var a = onPicture({x: -320, y: -240}); var w = camera.unproject(a.x, a.y, camera.nearPlane());"
     " return Math.round(w.x) + ',' + Math.round(w.y); })()", "-320,240"),
    ("game.md", "Game.Update.ctx = player", "player.x > 0", "true"),
    ("game.md", "var score = (typeof score === 'undefined')", "score", "0"),
    ("game.md", "CVar.get('level')", "level", "1"),
    ("game.md", "require('lib/vector')", "typeof Vector", "function"),
    ("content.md", "var saved = JSON.parse", "saved.best", "12"),
    ("content.md", "ContentManager.watch('levels/one.json')", "level.name", "one"),
    ("elements.md", "still.setFrame(0)", "still.currentFrame() + ',' + still.isPlaying()", "0,true"),
]
