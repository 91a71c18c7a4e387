// The table of content loaders: one line per content type that has an item class.
// Keep this file to the table alone: the content unit tests link a table of their own in its place.
#include "content/ContentManager.h"
#include "content/Vantle.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/D3D11Shader.h"
#include "d3d11/D3D11Texture.h"
#include "d3d11/FBXModel.h"
#include "media/anims/Anim.h"
#include "media/sound/Sound.h"

namespace moxtrell {

Content* CreateContent(const ContentTypes& type) {
  switch (type) {
    case ContentTypes::Texture: return AllocatedMemory::Construct<D3D11Texture>();
    case ContentTypes::Shader: return AllocatedMemory::Construct<D3D11Shader>();
    case ContentTypes::Effect: return AllocatedMemory::Construct<D3D11Effect>();
    case ContentTypes::Material: return AllocatedMemory::Construct<D3D11Material>();
    case ContentTypes::Model: return AllocatedMemory::Construct<FBXModel>();
    case ContentTypes::Sound: return AllocatedMemory::Construct<Sound>();
    case ContentTypes::Vantle: return AllocatedMemory::Construct<Vantle>();
    case ContentTypes::Anim: return AllocatedMemory::Construct<Anim>();
    default: return nullptr;
  }
}

}  // namespace moxtrell
