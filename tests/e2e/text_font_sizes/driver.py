# The top half of the window shows only the label: it must stay as it was drawn before the atlas
# filled, while the text below it changes size every frame and then grows to 256 and 255.
import re

import screen

HALF = 240


def top_half(picture):
    return picture.data[:HALF * picture.width * 3]


def drive(ctx):
    window = screen.window_of(ctx)
    ctx.wait_for("$ phase 1\n")

    def label_drawn(picture):
        assert max(top_half(picture)) > 200, "the label is not drawn"

    baseline = screen.wait_for_picture(window, label_drawn)
    screen.signal(ctx, "step1")

    def unchanged(label):
        def test(picture):
            now, before = top_half(picture), top_half(baseline)
            wrong = [i // 3 for i in range(len(now)) if abs(now[i] - before[i]) > 3]
            assert not wrong, "%s: %d pixels differ, the first at (%d, %d)" % (
                label, len(wrong), wrong[0] % picture.width, wrong[0] // picture.width)
        return test

    ctx.wait_for("$ wobbled\n")
    screen.wait_for_picture(window, unchanged("after 600 sizes"))
    ctx.wait_for("$ phase 2\n")
    screen.signal(ctx, "step2")

    ctx.wait_for("$ phase 3\n")

    def large_text_drawn(picture):
        unchanged("after 256 and 255")(picture)
        assert max(picture.data[HALF * picture.width * 3:]) > 200, "the 255 text is not drawn"

    screen.wait_for_picture(window, large_text_drawn)
    screen.signal(ctx, "step3")


def check(ctx):
    metrics = re.findall(r"\$ metrics label (.+)\n", ctx.output())
    assert len(metrics) == 3 and len(set(metrics)) == 1, "the label's metrics changed: %s" % metrics
