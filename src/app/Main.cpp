// The engine's entry point: start-up in its fixed order, the main loop, and shutdown.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/CVar.h"
#include "app/EngineTables.h"
#include "app/Game.h"
#include "content/ContentManager.h"
#include "content/Win32FileWatch.h"
#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "core/SharedPtr.h"
#include "d3d11/D3D11RenderDevice.h"
#include "d3d11/resources/D3D11FontAtlasTexture.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "js/JSStateWrapper.h"
#include "media/fbx/FBXLoader.h"
#include "media/fonts/FontManager.h"
#include "media/sound/SoundSystem.h"
#include "window/Win32Window.h"

using namespace moxtrell;

#if defined(__SANITIZE_ADDRESS__)
#define MOXTRELL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOXTRELL_SANITIZED 1
#endif
#endif

namespace {

constexpr int kVersionMajor = 0;
constexpr int kVersionMinor = 0;

bool g_returned_from_main = false;

// Registered before the allocator exists, so it runs after the allocator's release and its
// leak check, the last engine code. What is left then is the libraries' own teardown (the
// driver's compiler among them), which takes longer than the whole shutdown and leaves
// nothing behind that the system does not reclaim anyway. Sanitizer builds keep it: their
// leak check runs there.
void EndAfterLeakCheck() {
#if !defined(MOXTRELL_SANITIZED)
  if (g_returned_from_main) {
    std::fflush(nullptr);
    _exit(0);
  }
#endif
}

// llvmpipe builds each frame in heap blocks that it frees once the frame is drawn. By default
// glibc hands that memory back to the system every frame and faults it in again on the next,
// which costs more than drawing thousands of small quads: keep it.
void KeepFreedHeap() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

// Called once the first frame is drawn. Until then large blocks are mapped afresh, as glibc
// does by default: the start's large zeroed blocks (textures and buffers the driver makes,
// the font atlas's pixels) then come as untouched zero pages, where from the heap calloc
// would write every byte of them. The frames' blocks stay in the heap from then on.
void KeepLargeBlocksInHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

bool ReloadRequested() {
  bool found = false;
  CVar::Value* value = CVar::Instance()->Get("reload", found);
  return found && value->IsBoolean() && value->As<CVar::Boolean>()->value_;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything a signal could cut short: a quit asked for during start-up waits for the
  // first message pump, and Game.Shutdown runs.
  Win32Window::CatchQuitSignals();
  KeepFreedHeap();
  std::atexit(EndAfterLeakCheck);
  AllocatedMemory::Instance();
  std::string title = std::string("Moxtrell_") + "D3D11_" + "Release" + " " +
                      std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor);

  CVar::Instance()->ParseCommandLine(argc, argv);
  JSStateWrapper* script_state = JSStateWrapper::Instance();
  Game* game = Game::Instance();
  ContentManager::Instance();
  Win32FileWatch::Instance();
  // What the script state registers and the content manager loads is listed up here.
  HandDownEngineTables();

  Log(LogSeverity::Info, title);
  CVar::Instance()->LogVariables();

  SharedPtr<Window> window(AllocatedMemory::Construct<Window>(-1, -1, 640, 480, title));

  Keyboard* keyboard = Keyboard::Instance();
  Mouse* mouse = Mouse::Instance();
  D3D11RenderDevice* render_device = D3D11RenderDevice::Instance();

  game->set_window(window.get());
  game->set_keyboard(keyboard);
  game->set_mouse(mouse);
  game->render_device(render_device);

  FBXLoader::Instance()->Initialise();

  script_state->Initialise();
  JSStateWrapper::set_ready();

  render_device->Initialise();

  FontManager* font_manager = FontManager::Instance();
  font_manager->Initialise();
  // The atlas was packed while the default font loaded; its texture takes the pixels now.
  font_manager->atlas()->set_texture(AllocatedMemory::Construct<D3D11FontAtlasTexture>());
  font_manager->atlas()->Upload();

  const JSStateWrapper::RunResult started = script_state->CompileAndRun("main.js", false);
  game->set_start_failed(started != JSStateWrapper::RunResult::Ran);
  game->Initialise();
  window->Show();
  SoundSystem::Instance();
  game->Start();

  const bool reload = ReloadRequested();
  game->ResetTimer();

  bool first_frame = true;
  while (game->started()) {
    game->Update();
    if (first_frame) {
      KeepLargeBlocksInHeap();
      first_frame = false;
    }
    if (reload && !LiveEditing()) {
      // From the first frame on, the game's state is the user's work.
      SetLiveEditing(true);
    }
    script_state->IdleNotification(16);
    ContentManager::Instance()->ProcessUnloads();
    font_manager->ReleaseUnusedFonts();
    if (reload) {
      Win32FileWatch::Instance()->Update();
      Win32FileWatch::Instance()->Process();
    }
    ReportRepeatedLines();
  }

  FlushRepeatedLines();
  Log(LogSeverity::Info, "Shutting down");
  render_device->Dispose();
  script_state->Destroy();
  window = SharedPtr<Window>();
  g_returned_from_main = true;
  return 0;
}
