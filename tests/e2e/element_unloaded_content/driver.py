# Three widgets side by side: red from a texture override, blue from a material's map, magenta
# from an effect override; each turns white (the default material) once its content is gone.
import elements_screen

WHITE = (255, 255, 255)


def widgets(colours, label):
    return elements_screen.scene([((x, 190, x + 100, 290), colour, name)
                                  for x, colour, name in zip((70, 270, 470), colours,
                                                             ("texture", "material", "effect"))], label)


def drive(ctx):
    elements_screen.run_phases(ctx, [
        widgets([(255, 0, 0), (0, 0, 255), (255, 0, 255)], "loaded"),
        widgets([WHITE, WHITE, WHITE], "unloaded"),
        widgets([WHITE, WHITE, WHITE], "loaded again"),
    ])
