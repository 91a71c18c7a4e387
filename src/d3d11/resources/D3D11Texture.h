// A texture that pixel shaders sample: an image file (content type "texture"), pixels from
// memory, a cube map drawn from six face textures, or a view adopted from elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/Content.h"
#include "d3d11/resources/D3D11BoundState.h"
#include "gfx/Result.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {
class ShaderResourceView;
class Texture2D;
}

namespace moxtrell {

class D3D11Texture : public Content, public D3D11Bindable {
 public:
  // The pixel-shader slots the device keeps a record of.
  static constexpr int kSlots = D3D11BoundState::kTextureSlots;

  D3D11Texture();
  ~D3D11Texture() override;

  // Any image file the layer reads; a file it cannot read fails the load (fatal when first).
  LoadResult Load(const std::string& path) override;
  // The same as the code of the read: a file that cannot be read leaves the texture as it was.
  gfx::HRESULT LoadFile(const std::string& path);
  // One level from memory, rows pitch bytes apart; with rows given, only that many rows from
  // the top are read and the rest are zeros.
  void Create(const int& width, const int& height, const gfx::Format& format, const void* pixels,
              const std::uint32_t& pitch, const std::uint32_t& rows = 0);
  // Faces in the order left, right, top, bottom, front, back. With a face missing it only warns.
  void CreateCubeMap(const std::vector<D3D11Texture*>& faces);
  // The cube map CreateCubeMap makes from six faces of this one texel drawn by the engine's own
  // cube-map shader, filled without drawing.
  void CreateCubeMapOfTexel(const float (&texel)[4]);
  // Adopts a view; an unowned view is left to its owner when this texture goes.
  void SetTexture(gfx::ShaderResourceView* view, const bool& owned);
  // Binds to one of the slots 0 to 7 unless the record shows it there already.
  void Set(const int& slot);
  // Binds count slots from first in one call when any of them changed, or when forced.
  static void SetMultiple(const int& first, const int& count, D3D11Texture* const* textures,
                          const int& texture_count, const bool& force);
  static void SetMultiple(const int& first, const int& count, const std::vector<D3D11Texture*>& textures,
                          const bool& force);

  const int& width() const { return width_; }
  const int& height() const { return height_; }
  const gfx::Format& format() const { return format_; }
  const bool& has_view() const { return has_view_; }
  gfx::ShaderResourceView* texture() const { return texture_; }

 private:
  // Drops the view, releasing it when owned.
  void ReleaseView();
  // A cube texture of this texture's size and format with a view of its first level, each
  // face's first level from faces when given; null after the log line when it cannot be made.
  gfx::Texture2D* MakeCube(const gfx::SubresourceData* faces);

  bool has_view_ = false;
  int width_ = 0;
  int height_ = 0;
  bool owns_view_ = true;
  gfx::ShaderResourceView* texture_ = nullptr;
  gfx::Format format_ = gfx::Format::UNKNOWN;
};

}  // namespace moxtrell
