# The window shows the sum of the activated lights' colours, and nothing once lighting is off.
import screen


def drive(ctx):
    window = screen.window_of(ctx)
    for phase, colour in [(1, (128, 64, 0)), (2, (128, 0, 255)), (3, (0, 0, 0))]:
        ctx.wait_for("$ phase %d lighting " % phase)
        screen.wait_for_picture(
            window, lambda picture: screen.expect_region(picture, (0, 0, 640, 480), colour,
                                                         "phase %d" % phase, tolerance=2))
        screen.signal(ctx, "step%d" % phase)
