# Writes the deep shaders, then edits them live: a 21 x 21 unrolled blur and 5,000 nested
# parentheses load at start and on reload; 100,000 nested parentheses are refused at start and on
# reload, where the shader keeps the version it had. The widgets sit at x 170 and 370.
import os
import time

import elements_screen
import screen

RED = (255, 0, 0)
GREEN = (0, 255, 0)
BLUE = (0, 0, 255)
YELLOW = (255, 255, 0)

HEADER = """cbuffer Global : register(b0) { float Time; float4x4 View; float4x4 Projection; };
cbuffer PerObject : register(b1) { float4x4 World; };
struct PSInput { float4 position : SV_POSITION; };
PSInput VS(float4 position : POSITION)
{
  PSInput output;
  output.position = mul(mul(position, World), Projection);
  return output;
}
"""


def blur(rgb, size=21):
    """An unrolled size x size sum of equal weights: each term stays a term of its own."""
    weight = 1.0 / (size * size)
    colour = "float4(%s, 1.0) * %r" % (", ".join("%.1f" % c for c in rgb), weight)
    return HEADER + """float4 PS(PSInput input) : SV_TARGET
{
  float4 sum = 0;
  [unroll] for (int y = 0; y < %d; ++y)
  {
    [unroll] for (int x = 0; x < %d; ++x)
    {
      sum += %s * step(0.0, input.position.x + x + y);
    }
  }
  return sum;
}
""" % (size, size, colour)


def parens(rgb, depth):
    colour = "float4(%s, 1.0)" % ", ".join("%.1f" % c for c in rgb)
    return HEADER + "float4 PS(PSInput input) : SV_TARGET\n{\n  return %s%s%s;\n}\n" % (
        "(" * depth, colour, ")" * depth)


def effect(shader):
    return ('{"techniques": {"UI": {"passes": [{"shader": "%s", "depth": {"DepthEnable": "false"}}]}}}\n'
            % shader)


def write(game, name, text):
    path = os.path.join(game, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def prepare(game):
    write(game, "shaders/blur.fx", blur((1, 0, 0)))
    write(game, "shaders/parens.fx", parens((0, 1, 0), 5000))
    write(game, "shaders/deep.fx", parens((0, 1, 0), 100000))
    write(game, "effects/blur.json", effect("shaders/blur.fx"))
    write(game, "effects/parens.json", effect("shaders/parens.fx"))


def widgets(colours, label):
    return elements_screen.scene([((x, 190, x + 100, 290), colour, name)
                                  for x, colour, name in zip((170, 370), colours, ("blur", "parens"))],
                                 label)


def edit(ctx, name, text):
    # Past the watch's settling time, so the change is seen as one edit.
    time.sleep(0.2)
    write(ctx.game, name, text)


def drive(ctx):
    window = screen.window_of(ctx)
    at = ctx.wait_for("$ phase 1\n")
    screen.wait_for_picture(window, widgets([RED, GREEN], "at start"))
    edit(ctx, "shaders/blur.fx", blur((0, 0, 1)))
    edit(ctx, "shaders/parens.fx", parens((1, 1, 0), 100000))
    ctx.wait_for("$ Hot reloaded file 'shaders/blur.fx'\n", after=at)
    ctx.wait_for("! Failed to hot reload file 'shaders/parens.fx', keeping the version loaded before\n",
                 after=at)
    screen.signal(ctx, "step1")
    at = ctx.wait_for("$ phase 2\n", after=at)
    screen.wait_for_picture(window, widgets([BLUE, GREEN], "reloaded, the too deep one refused"))
    edit(ctx, "shaders/parens.fx", parens((1, 1, 0), 5000))
    ctx.wait_for("$ Hot reloaded file 'shaders/parens.fx'\n", after=at)
    screen.signal(ctx, "step2")
    ctx.wait_for("$ phase 3\n", after=at)
    screen.wait_for_picture(window, widgets([BLUE, YELLOW], "reloaded again"))
    screen.signal(ctx, "step3")
