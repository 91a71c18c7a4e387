// The engine the JSON content fuzz targets run: script state, hidden window and render device
// as start-up makes them, in a temporary game directory.
#include "ContentFuzzEngine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/CVar.h"
#include "app/EngineTables.h"
#include "app/Game.h"
#include "content/ContentManager.h"
#include "core/AllocatedMemory.h"
#include "core/SharedPtr.h"
#include "d3d11/D3D11RenderDevice.h"
#include "js/JSStateWrapper.h"
#include "window/Win32Window.h"

namespace moxtrell::fuzz {

namespace {

std::string g_directory;

void WriteFile(const std::string& path, const std::string& bytes) {
  for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    mkdir((g_directory + "/" + path.substr(0, slash)).c_str(), 0755);
  }
  std::ofstream file(g_directory + "/" + path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 2 x 2 uncompressed white TGA.
std::string WhiteTga() {
  std::string image(18, '\0');
  image[2] = 2;
  image[12] = 2;
  image[14] = 2;
  image[16] = 24;
  image[17] = 0x20;
  image.append(2 * 2 * 3, '\xff');
  return image;
}

// The game directory goes with the process when the fuzzer ends its run (a crash keeps it).
void RemoveGameDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(g_directory, ignored);
}

}  // namespace

void StartContentEngine() {
  if (!g_directory.empty()) return;
  char pattern[] = "/tmp/moxtrell_fuzz_XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  g_directory = pattern;
  std::atexit(RemoveGameDirectory);
  WriteFile("textures/white.tga", WhiteTga());
  WriteFile("effects/base.json",
            R"({ "techniques" : { "Default" : { "passes" : [ { "shader" : "shaders/base.fx" } ] } } })");

  std::string program = "fuzz";
  std::string name = "-src_directory";
  char* argv[] = {program.data(), name.data(), g_directory.data()};
  CVar::Instance()->ParseCommandLine(3, argv);
  JSStateWrapper* state = JSStateWrapper::Instance();
  Game* game = Game::Instance();
  ContentManager* content = ContentManager::Instance();
  HandDownEngineTables();
  // Lives as long as the process: the device draws into it until exit.
  static SharedPtr<Window> window(AllocatedMemory::Construct<Window>(-1, -1, 64, 64, "fuzz"));
  game->set_window(window.get());
  state->Initialise();
  JSStateWrapper::set_ready();
  if (!D3D11RenderDevice::Instance()->Initialise()) std::abort();
  content->Load(ContentTypes::Texture, "textures/white.tga");
  content->Load(ContentTypes::Effect, "effects/base.json");
}

void LoadContentInput(const ContentTypes& type, const std::string& path, const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ContentManager* content = ContentManager::Instance();
  WriteFile(path, bytes);
  content->Load(type, path);
  // The reload path too: it reads into the same object and may keep what it had.
  content->Reload(type, path);
  content->Unload(type, path);
  content->ProcessUnloads();
  // The texture and effect that inputs name may have been unloaded by a vantle: back again.
  if (!content->Has("textures/white.tga")) content->Load(ContentTypes::Texture, "textures/white.tga");
  if (!content->Has("effects/base.json")) content->Load(ContentTypes::Effect, "effects/base.json");
}

}  // namespace moxtrell::fuzz
