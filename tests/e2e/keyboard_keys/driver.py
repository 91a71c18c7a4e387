# Taps, a held key, both Shift and both Control keys, the system keys Alt and F10, and a key
# pressed with Alt held, each awaited in the log before the next is sent.
import x11_window as x11

TAPS = [("a", "65 A"), ("1", "49 1"), ("Return", "13 Enter"), ("Left", "37 Left"),
        ("Next", "34 Page Down"), ("semicolon", "186 OEM1"), ("F5", "116 F5"),
        ("Shift_L", "16 Shift"), ("Shift_R", "16 Shift"), ("Control_L", "17 Control"),
        ("Control_R", "17 Control")]


def drive(ctx):
    at = ctx.wait_for("$ ready\n")
    x11.focus(x11.find_window(ctx.proc.pid))
    for key, seen in TAPS[:1]:
        x11.xdotool("key", key)
        at = ctx.wait_for("$ released %s\n" % seen, after=at)
    # Held until a second frame has seen it down, however slow the frames.
    x11.xdotool("keydown", "space")
    at = ctx.wait_for("$ Space held\n", after=at)
    x11.xdotool("keyup", "space")
    at = ctx.wait_for("$ Space was down for", after=at)
    for key, seen in TAPS[1:]:
        x11.xdotool("key", key)
        at = ctx.wait_for("$ released %s\n" % seen, after=at)
    # Nothing of Alt or F10 arrives; B, sent after them, shows they have been pumped.
    x11.xdotool("key", "Alt_L")
    x11.xdotool("key", "F10")
    x11.xdotool("key", "b")
    at = ctx.wait_for("$ released 66 B\n", after=at)
    # C goes down while Alt is held, a system key; its release still comes up. Each release is
    # awaited before the next key: two releases in one frame leave lastReleased at the second.
    x11.xdotool("keydown", "Alt_L")
    x11.xdotool("key", "c")
    at = ctx.wait_for("$ released 67 C\n", after=at)
    x11.xdotool("keyup", "Alt_L")
    x11.xdotool("key", "d")
    at = ctx.wait_for("$ released 68 D\n", after=at)
    x11.xdotool("key", "Escape")
