// One inline icon of a text element: a textured square standing on the text's pen, drawn after
// the text's glyphs.
#pragma once

#include <cstdint>
#include <vector>

#include "content/ContentRef.h"
#include "core/SharedPtr.h"
#include "d3d11/resources/D3D11Texture.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "media/mesh/Vertex.h"

namespace moxtrell {

struct TextIcon {
  // The icon's quad, made once the text's layout is done.
  SharedPtr<D3D11VertexBuffer> buffer;
  // Empty when the texture was not loaded, and from the moment it is unloaded: such an icon
  // keeps its place in the layout but is not drawn.
  ContentRef<D3D11Texture> texture;
  // Top-left corner in the text's space.
  float x = 0.0f;
  float y = 0.0f;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  // The height of the glyph A where the icon stands; the quad's edge is twice this.
  float size = 0.0f;
  // The text line the icon stands in.
  std::int32_t line = 0;
};

}  // namespace moxtrell
