// The table of content kinds (one row per kind of content item, its name, type and class), and
// the file watch the content manager puts what it loads under.
#include "app/EngineTables.h"
#include "content/ContentManager.h"
#include "content/Vantle.h"
#include "content/Win32FileWatch.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/FBXModel.h"
#include "d3d11/resources/D3D11Shader.h"
#include "d3d11/resources/D3D11Texture.h"
#include "media/anims/Anim.h"
#include "media/sound/Sound.h"

namespace moxtrell {

namespace {

// Names are tried in this order.
const ContentKind kContentKinds[] = {
    {"texture", ContentTypes::Texture, &CreateContentOf<D3D11Texture>},
    {"shader", ContentTypes::Shader, &CreateContentOf<D3D11Shader>},
    {"effect", ContentTypes::Effect, &CreateContentOf<D3D11Effect>},
    {"material", ContentTypes::Material, &CreateContentOf<D3D11Material>},
    {"model", ContentTypes::Model, &CreateContentOf<FBXModel>},
    {"sound", ContentTypes::Sound, &CreateContentOf<Sound>},
    {"vantle", ContentTypes::Vantle, &CreateContentOf<Vantle>},
    {"anim", ContentTypes::Anim, &CreateContentOf<Anim>},
};

}  // namespace

void HandDownContentKinds() {
  ContentManager* manager = ContentManager::Instance();
  manager->set_kinds(kContentKinds);
  manager->set_watch(Win32FileWatch::Instance());
}

}  // namespace moxtrell
