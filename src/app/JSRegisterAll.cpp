// The table of globals: every global script object and constructor in the fixed global order,
// handed to the script state with its own "require" and "assert".
#include "app/CVar.h"
#include "app/EngineTables.h"
#include "app/Game.h"
#include "content/ContentManager.h"
#include "content/IOManager.h"
#include "d3d11/D3D11Camera.h"
#include "d3d11/D3D11Light.h"
#include "d3d11/D3D11Lighting.h"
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
#include "d3d11/resources/D3D11RenderSettings.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/MouseArea.h"
#include "js/JSStateWrapper.h"
#include "media/sound/SoundSystem.h"
#include "script/LogFunctions.h"
#include "window/Win32Window.h"

namespace moxtrell {

namespace {

// Puts every engine object into the script's global scope under its script name.
void RegisterEngineGlobals(JSStateWrapper& state) {
  // Every script file the state reports is loaded as Script content through the content manager,
  // so scripts are tracked like other content.
  state.set_script_file_hook([](const std::string& path) {
    ContentManager::Instance()->Process(ContentCommand::Load, ContentTypes::Script, path);
  });
  // Singletons appear to scripts as one shared object, reached through the class's instance.
  state.RegisterSingleton<Game>("Game");
  state.RegisterSingleton<LogFunctions>("Log");
  state.RegisterSingleton<CVar>("CVar");
  state.RegisterSingleton<Keyboard>("Keyboard");
  state.RegisterSingleton<Mouse>("Mouse");
  state.RegisterSingleton<ContentManager>("ContentManager");
  state.RegisterSingleton<IOManager>("IO");
  state.RegisterSingleton<D3D11RenderSettings>("RenderSettings");
  state.RegisterSingleton<D3D11Lighting>("Lighting");
  state.RegisterSingleton<D3D11Uniforms>("Uniform");
  state.RegisterSingleton<Window>("Window");
  state.RegisterSingleton<SoundSystem>("SoundSystem");
  // Constructors let scripts make their own instances, for example new Camera().
  state.RegisterConstructor<MouseArea>("MouseArea");
  state.RegisterConstructor<D3D11RenderTarget>("RenderTarget");
  state.RegisterConstructor<D3D11Camera>("Camera");
  state.RegisterConstructor<D3D11Light>("Light");
  state.RegisterConstructor<D3D11Quad>("Quad");
  state.RegisterConstructor<D3D11Terrain>("Terrain");
  state.RegisterConstructor<D3D11Model>("Model");
  state.RegisterConstructor<D3D11Widget>("Widget");
  state.RegisterConstructor<D3D11Billboard>("Billboard");
  state.RegisterConstructor<D3D11Text>("Text");
  state.RegisterConstructor<D3D11Polygon>("Polygon");
  state.RegisterConstructor<SpriteAnimation>("SpriteAnimation");
}

}  // namespace

void HandDownGlobals() {
  // main calls this through HandDownEngineTables before script_state->Initialise, so the globals
  // are in place when the state starts; require and assert are listed before the engine globals.
  JSStateWrapper::Instance()->set_globals({&JSStateWrapper::DefineRequireAndAssert, &RegisterEngineGlobals});
}

}  // namespace moxtrell
