// Helpers private to the immediate context's three files; the rest of the engine never includes it.
#pragma once

#include <epoxy/gl.h>

namespace moxtrell::gfx {

// Direct3D calls a clockwise triangle front-facing. OpenGL decides facing in window
// coordinates, which clip control's upper-left origin puts in the same orientation as the
// picture (row 0 at the top), so clockwise on screen is OpenGL's GL_CW as well.
constexpr GLenum kClockwise = GL_CW;
constexpr GLenum kCounterClockwise = GL_CCW;

inline void Enable(GLenum capability, bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

}  // namespace moxtrell::gfx
