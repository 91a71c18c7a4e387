// Every global script object and constructor, registered in the fixed global order.
#include "app/CVar.h"
#include "app/Game.h"
#include "content/ContentManager.h"
#include "content/IOManager.h"
#include "d3d11/D3D11Camera.h"
#include "d3d11/D3D11Light.h"
#include "d3d11/D3D11Lighting.h"
#include "d3d11/D3D11RenderSettings.h"
#include "d3d11/D3D11RenderTarget.h"
#include "d3d11/D3D11Uniforms.h"
#include "d3d11/SpriteAnimation.h"
#include "d3d11/elements/D3D11Billboard.h"
#include "d3d11/elements/D3D11Model.h"
#include "d3d11/elements/D3D11Polygon.h"
#include "d3d11/elements/D3D11Quad.h"
#include "d3d11/elements/D3D11Terrain.h"
#include "d3d11/elements/D3D11Text.h"
#include "d3d11/elements/D3D11Widget.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/MouseArea.h"
#include "js/JSStateWrapper.h"
#include "media/sound/SoundSystem.h"
#include "script/LogFunctions.h"
#include "window/Win32Window.h"

namespace moxtrell {

void JSStateWrapper::RegisterAll() {
  set_script_file_hook([](const std::string& path) {
    ContentManager::Instance()->Process(ContentCommand::Load, ContentTypes::Script, path);
  });
  RegisterSingleton<Game>("Game");
  RegisterSingleton<LogFunctions>("Log");
  RegisterSingleton<CVar>("CVar");
  RegisterSingleton<Keyboard>("Keyboard");
  RegisterSingleton<Mouse>("Mouse");
  RegisterSingleton<ContentManager>("ContentManager");
  RegisterSingleton<IOManager>("IO");
  RegisterSingleton<D3D11RenderSettings>("RenderSettings");
  RegisterSingleton<D3D11Lighting>("Lighting");
  RegisterSingleton<D3D11Uniforms>("Uniform");
  RegisterSingleton<Window>("Window");
  RegisterSingleton<SoundSystem>("SoundSystem");
  RegisterConstructor<MouseArea>("MouseArea");
  RegisterConstructor<D3D11RenderTarget>("RenderTarget");
  RegisterConstructor<D3D11Camera>("Camera");
  RegisterConstructor<D3D11Light>("Light");
  RegisterConstructor<D3D11Quad>("Quad");
  RegisterConstructor<D3D11Terrain>("Terrain");
  RegisterConstructor<D3D11Model>("Model");
  RegisterConstructor<D3D11Widget>("Widget");
  RegisterConstructor<D3D11Billboard>("Billboard");
  RegisterConstructor<D3D11Text>("Text");
  RegisterConstructor<D3D11Polygon>("Polygon");
  RegisterConstructor<SpriteAnimation>("SpriteAnimation");
}

}  // namespace moxtrell
