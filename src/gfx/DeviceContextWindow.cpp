// The swap chain's buffer on the window: drawn straight into it, or kept in its texture and moved across.
#include "gfx/DeviceContext.h"

#include <epoxy/gl.h>

#include "gfx/DeviceContextGl.h"
#include "gfx/RenderTargetView.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/Surface.h"
#include "gfx/Texture2D.h"

namespace moxtrell::gfx {

// Returns at once for a null texture or when gl() is false. Otherwise it ends the frame before any
// copy: held-back draws are issued, the run count is reset, and the ring moves to its next segment
// for the coming frame. A texture whose picture is already in the window needs nothing more.
// Otherwise its copy framebuffer is blitted, flipped and scaled, onto the window at width x
// height.
void DeviceContext::PresentTexture(Texture2D* texture, int width, int height) {
  if (texture == nullptr || !gl()) return;
  // Held-back draws read records from the ring's current segment, so they are issued before the
  // ring moves on.
  FlushPending();
  runs_in_frame_ = 0;
  core()->ring().SkipToNextSegment();
  if (texture->picture() == Texture2D::Picture::InWindow) return;
  UseWindowDrawBuffer(true);
  // A 1280x720 texture shown in a 1920x1080 window is scaled with linear filtering; equal sizes
  // copy with nearest.
  CopyFlipped(texture->CopyFramebuffer(), static_cast<int>(texture->desc().Width),
              static_cast<int>(texture->desc().Height), 0, width, height);
  core()->Check("Present");
}

// True only if four things hold: the window framebuffer keeps 8-bit RGBA, the texture has a window
// buffer, the view is level 0 with the texture's own name, and the drawable size equals the
// texture size. An 800x600 texture with an 800x601 drawable gives false.
bool DeviceContext::DrawsIntoWindow(const RenderTargetView* view) const {
  const Texture2D* texture = view->texture();
  if (!core()->window_drawable() || !texture->window_buffer() || view->level() != 0 ||
      view->name() != texture->name()) {
    return false;
  }
  int width = 0, height = 0;
  core()->surface()->DrawableSize(width, height);
  return static_cast<std::uint32_t>(width) == texture->desc().Width &&
         static_cast<std::uint32_t>(height) == texture->desc().Height;
}

// Copies the window's picture into the texture, same size and flipped, only while the picture
// lives in the window. Either way the texture is then marked as holding it.
void DeviceContext::TakeFromWindow(Texture2D* texture) {
  if (texture->picture() == Texture2D::Picture::InWindow) {
    // Draws still held back for the window must land before the window is read.
    FlushPending();
    const int width = static_cast<int>(texture->desc().Width);
    const int height = static_cast<int>(texture->desc().Height);
    CopyFlipped(0, width, height, texture->CopyFramebuffer(), width, height);
  }
  texture->set_picture(Texture2D::Picture::InTexture);
}

// The reverse of TakeFromWindow: copies the texture into the window only while the picture lives
// in the texture, then marks it as in the window.
void DeviceContext::GiveToWindow(Texture2D* texture) {
  if (texture->picture() == Texture2D::Picture::InTexture) {
    FlushPending();
    const int width = static_cast<int>(texture->desc().Width);
    const int height = static_cast<int>(texture->desc().Height);
    // UseWindowDrawBuffer(false) may have left the back buffer off as a draw buffer, and a blit
    // writes only to enabled draw buffers.
    UseWindowDrawBuffer(true);
    CopyFlipped(texture->CopyFramebuffer(), width, height, 0, width, height);
  }
  texture->set_picture(Texture2D::Picture::InWindow);
}

// Destination rows run from to_height down to 0, so every copy flips the picture vertically.
void DeviceContext::CopyFlipped(std::uint32_t from, int from_width, int from_height, std::uint32_t to,
                                int to_width, int to_height) {
  // Copies pass the scissor test and the sRGB conversion, nothing else of the pipeline.
  SetScissorTest(false);
  // The current sRGB write state is kept so it can be restored after the blit, which must run
  // without sRGB encoding.
  const bool srgb = gl_.srgb_writes;
  SetSrgbWrites(false);
  const GLenum filter = from_width == to_width && from_height == to_height ? GL_NEAREST : GL_LINEAR;
  glBlitNamedFramebuffer(from, to, 0, 0, from_width, from_height, 0, to_height, to_width, 0, GL_COLOR_BUFFER_BIT,
                         filter);
  SetSrgbWrites(srgb);
}

// The cached state in gl_ skips the GL call when nothing changes.
void DeviceContext::SetSrgbWrites(bool enabled) {
  if (gl_.srgb_writes == enabled) return;
  Enable(GL_FRAMEBUFFER_SRGB, enabled);
  gl_.srgb_writes = enabled;
}

// draw_mask records 1 when the back buffer is the window's draw buffer and 0 when it is GL_NONE,
// so repeated calls cost nothing.
void DeviceContext::UseWindowDrawBuffer(bool enabled) {
  DeviceCore::Framebuffer* window = core()->window_framebuffer();
  const std::uint32_t mask = enabled ? 1u : 0u;
  if (window->draw_mask == mask) return;
  glNamedFramebufferDrawBuffer(0, enabled ? GL_BACK : GL_NONE);
  window->draw_mask = mask;
  // A draw into the window chooses again.
  dirty_ |= kDrawBuffers;
}

// First settles the texture last drawn as the window: its picture goes to the window if drawing
// continues there, otherwise back into the texture. Then, while the window texture's picture sits
// in the window and nothing draws there, it is copied out if any bound shader resource view
// samples that texture.
void DeviceContext::FetchWindowPicture() {
  if (drawn_window_ != nullptr) {
    if (drawing_window_) {
      GiveToWindow(drawn_window_);
    } else {
      TakeFromWindow(drawn_window_);
    }
  }
  Texture2D* window = core()->window_texture();
  if (window == nullptr || window->picture() != Texture2D::Picture::InWindow || drawing_window_) return;
  // The scan of bound views is redone only after the views change or when a different window
  // texture is current.
  if (views_changed_ || views_checked_for_ != window) {
    views_show_window_ = false;
    for (const ShaderResourceView* view : views_) {
      views_show_window_ = views_show_window_ || (view != nullptr && view->texture() == window);
    }
    views_checked_for_ = window;
    views_changed_ = false;
  }
  if (views_show_window_) TakeFromWindow(window);
}

}  // namespace moxtrell::gfx
