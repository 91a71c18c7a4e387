// The text element: its defaults and own material, the setters that lay the stored text out
// again, and the shadow and icon drawing the render queue asks for.
#include "d3d11/elements/D3D11Text.h"

#include <cmath>
#include <string>

#include "core/AllocatedMemory.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/D3D11RenderDevice.h"
#include "d3d11/resources/D3D11FontAtlasTexture.h"
#include "d3d11/resources/D3D11Texture.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "media/fonts/Font.h"
#include "media/fonts/FontManager.h"

namespace moxtrell {

using namespace math;

// Every font puts its fixed characters into the one 2048 by 2048 atlas: at 256 those of a
// typical face take more than half of it, and from about 300 on they do not fit at all.
const float D3D11Text::kLargestSize = 256.0f;

D3D11Text::D3D11Text(const v8::FunctionCallbackInfo<v8::Value>& args) : D3D11RenderElement(args) { Construct(); }

D3D11Text::D3D11Text() { Construct(); }

D3D11Text::~D3D11Text() { FontManager::Instance()->RemoveGlyphUser(this); }

void D3D11Text::Construct() {
  set_element_type(static_cast<int>(ElementType::Interface));
  text_element_ = this;
  FontManager* fonts = FontManager::Instance();
  fonts->AddGlyphUser(this);
  font_ = fonts->default_font();
  layout_generation_ = fonts->atlas()->generation();
  pen_ = XMFLOAT2(0.0f, 0.0f);
  own_material_ = SharedPtr<D3D11Material>(AllocatedMemory::Construct<D3D11Material>());
  own_material_->Validate();
  own_material_->set_effect(D3D11RenderDevice::Instance()->base_effect());
  set_technique("Text");
}

D3D11VertexBuffer* D3D11Text::vertex_buffer() {
  // The places of its glyphs changed while other texts made room in the atlas.
  if (layout_generation_ != FontManager::Instance()->atlas()->generation()) {
    set_text(text_);
  }
  return glyph_buffer_.empty() ? nullptr : glyph_buffer_.get();
}

const std::vector<Vertex>& D3D11Text::vertices() const {
  return glyph_buffer_.empty() ? vertices_ : glyph_buffer_->vertices();
}

const std::vector<int>& D3D11Text::indices() const {
  return glyph_buffer_.empty() ? indices_ : glyph_buffer_->indices();
}

XMMATRIX& D3D11Text::world_matrix() {
  world_matrix_ = WorldMatrix(true);
  return world_matrix_;
}

D3D11Material* D3D11Text::material() {
  // Fetched at every draw: the atlas may have been uploaded since the last one.
  auto* atlas = dynamic_cast<D3D11FontAtlasTexture*>(FontManager::Instance()->atlas()->texture());
  own_material_->SetTextures(atlas == nullptr ? nullptr : atlas->texture(), nullptr, nullptr, nullptr);
  return own_material_.get();
}

bool D3D11Text::AcceptableSize(const float& size) {
  return std::isfinite(size) && size > 0.0f && size <= kLargestSize;
}

void D3D11Text::KeepOnFailure(const std::function<void()>& change) {
  if (!LiveEditing()) {
    change();
    return;
  }
  const std::string text = text_;
  const std::string font_path = font_path_;
  Font* const font = font_;
  const float size = size_;
  const float spacing_x = spacing_x_;
  const float spacing_y = spacing_y_;
  const int alignment = alignment_;
  const float width = width_;
  const float height = height_;
  const XMFLOAT4 colour = colour_;
  try {
    change();
  } catch (const ScriptCallAssertion&) {
    text_ = text;
    font_path_ = font_path;
    font_ = font;
    size_ = size;
    spacing_x_ = spacing_x;
    spacing_y_ = spacing_y;
    alignment_ = alignment;
    colour_ = colour;
    pen_ = XMFLOAT2(0.0f, 0.0f);
    BuildGeometry();
    // An empty text keeps the metrics before it, which the failed layout may have replaced.
    width_ = width;
    height_ = height;
    throw;
  }
}

void D3D11Text::SetFont(const std::string& path) {
  font_path_ = path;
  font_ = FontManager::Instance()->GetFont(font_path_, size_);
  set_text(text_);
}

bool D3D11Text::SetFontSize(const float& size) {
  if (!AcceptableSize(size)) {
    return false;
  }
  size_ = size;
  font_ = FontManager::Instance()->GetFont(font_path_, size_);
  set_text(text_);
  return true;
}

void D3D11Text::SetSpacing(const float& x, const float& y) {
  spacing_x_ = x;
  spacing_y_ = y;
  set_text(text_);
}

bool D3D11Text::SetAlignment(const int& alignment) {
  if (alignment < static_cast<int>(TextAlignment::Left) || alignment > static_cast<int>(TextAlignment::Center)) {
    return false;
  }
  alignment_ = alignment;
  set_text(text_);
  return true;
}

void D3D11Text::SetShadowOffset(const float& x, const float& y) {
  shadow_ = true;
  shadow_offset_ = XMFLOAT2(x, y);
}

void D3D11Text::SetShadowColour(const float& r, const float& g, const float& b, const float& a) {
  shadow_ = true;
  shadow_colour_ = XMFLOAT4(r, g, b, a);
}

void D3D11Text::ClearShadow() {
  shadow_ = false;
  shadow_colour_ = XMFLOAT4(0.0f, 0.0f, 0.0f, 1.0f);
  shadow_offset_ = XMFLOAT2(0.0f, 0.0f);
}

void D3D11Text::ApplyShadow() {
  unshadowed_translation_ = translation_;
  Translate(shadow_offset_.x, shadow_offset_.y, 0.0f);
  SetBlend(shadow_colour_.x, shadow_colour_.y, shadow_colour_.z);
  SetAlpha(shadow_colour_.w * alpha_);
}

void D3D11Text::RestoreShadow(const XMFLOAT3& blend, const float& alpha) {
  MoveChildren();
  translation_ = unshadowed_translation_;
  SetBlend(blend.x, blend.y, blend.z);
  SetAlpha(alpha);
}

void D3D11Text::DrawIcons(const D3D11Frame& frame) {
  D3D11Effect* effect = own_material_->effect();
  if (effect == nullptr || icons_.empty()) {
    return;
  }
  effect->Apply(frame, "UI", 0);
  for (TextIcon& icon : icons_) {
    D3D11Texture* texture = icon.texture.get();
    if (texture == nullptr || icon.buffer.empty()) {
      continue;
    }
    icon.buffer->Set();
    texture->Set(1);
    icon.buffer->Draw();
  }
}

}  // namespace moxtrell
