// The terrain's saved files kept safe: paths that climb out of the game directory or hold a NUL
// character are refused for saves and loads, absolute paths stay inside the game directory, and a
// save that cannot write all three files changes none of them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/ContentManager.h"
#include "d3d11/elements/D3D11Terrain.h"
#include "d3d11/resources/D3D11Texture.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "unit/d3d11/D3D11TestSupport.h"

namespace moxtrell::test {
namespace {

const char* const kSuffixes[3] = {"_diffuse.tiff", "_normal.tiff", "_specular.tiff"};

bool Exists(const std::string& full_path) {
  struct stat info {};
  return stat(full_path.c_str(), &info) == 0;
}

// The bytes of the three files of a save, read from the game directory.
std::vector<std::string> SavedFiles(const std::string& path) {
  std::vector<std::string> files;
  for (const char* suffix : kSuffixes) files.push_back(ReadGameFile(path + suffix));
  return files;
}

// The files a save leaves in a folder of the game directory while it writes.
std::vector<std::string> AsideFiles(const std::string& folder) {
  std::vector<std::string> left;
  for (const char* suffix : kSuffixes) {
    for (const char* name : {"island", "set"}) {
      const std::string file = folder + "/" + name + suffix + ".saving";
      struct stat info {};
      if (stat((GameDirectory() + "/" + file).c_str(), &info) == 0 && S_ISREG(info.st_mode)) left.push_back(file);
    }
  }
  return left;
}

class TerrainFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::uint8_t white[3] = {255, 255, 255}, red[3] = {255, 0, 0}, blue[3] = {0, 0, 255};
    std::string ignored;
    LoadContentFile<D3D11Texture>(ContentTypes::Texture, "files/brush.tga", TgaImage(2, 2, white), &ignored);
    LoadContentFile<D3D11Texture>(ContentTypes::Texture, "files/red.tga", TgaImage(2, 2, red), &ignored);
    LoadContentFile<D3D11Texture>(ContentTypes::Texture, "files/blue.tga", TgaImage(2, 2, blue), &ignored);
    JSStateWrapper* state = JSStateWrapper::Instance();
    v8::HandleScope scope(state->isolate());
    state->CompileRuntime("var files_terrain = new Terrain();", "files_terrain.js");
    v8::Local<v8::Value> value;
    ASSERT_TRUE(state->Global()->Get(state->context(), state->NewString("files_terrain")).ToLocal(&value));
    terrain_ = JSWrapper::GetPointer<D3D11Terrain>(value);
    ASSERT_NE(terrain_, nullptr);
    mkdir((GameDirectory() + "/terrain_files").c_str(), 0755);
  }

  static void Paint(const std::string& source) {
    Logged([&] { terrain_->BrushTexture("files/brush.tga", source, 64.0f, 128.0f, 16.0f, 1.0f, "null", "null"); });
  }

  static std::vector<std::string> Save(const std::string& path) {
    return LogLines(Logged([&] { terrain_->SaveTexture(path); }));
  }

  static D3D11Terrain* terrain_;
};

D3D11Terrain* TerrainFiles::terrain_ = nullptr;

TEST_F(TerrainFiles, PathsThatClimbOutOfTheGameDirectoryAreRefused) {
  // Named after this run's game directory, so that runs side by side never meet above it.
  const std::string game = GameDirectory().substr(GameDirectory().rfind('/') + 1);
  struct Case {
    std::string path;
    // Where the files would have gone, relative to the game directory.
    std::string lands;
  };
  const Case cases[] = {
      {"../" + game + "_outside", "../" + game + "_outside"},
      {"sub/../../" + game + "_up", "../" + game + "_up"},
      {"terrain_files/../../" + game + "_up", "../" + game + "_up"},
      {"./../" + game + "_dot", "../" + game + "_dot"},
      {"../../../..", "../../../.."},
  };
  Paint("files/red.tga");
  for (const Case& c : cases) {
    EXPECT_EQ(Save(c.path),
              std::vector<std::string>({"$ Saving terrain texture to '" + c.path + "'",
                                        "! The path '" + c.path + "' leads outside the game directory, refusing it",
                                        "! Could not save terrain texture to '" + c.path + "', the painting is kept"}));
    for (const char* suffix : kSuffixes) {
      EXPECT_FALSE(Exists(GameDirectory() + "/" + c.lands + suffix)) << c.lands << suffix;
      EXPECT_FALSE(Exists(GameDirectory() + "/" + c.lands + suffix + ".saving")) << c.lands << suffix;
    }
  }

  // A load is refused before any file is looked at: none of the three is named.
  WriteGameFile("../" + game + "_outside_diffuse.tiff", "not read");
  const std::string outside = "../" + game + "_outside";
  EXPECT_EQ(LogLines(Logged([&] { terrain_->LoadTexture(outside); })),
            std::vector<std::string>({"$ Loading terrain texture from '" + outside + "'",
                                      "! The path '" + outside + "' leads outside the game directory, refusing it",
                                      "! Could not load terrain texture from '" + outside + "', the painting is kept"}));
  unlink((GameDirectory() + "/" + outside + "_diffuse.tiff").c_str());

  // ".." that stays inside still saves.
  EXPECT_EQ(Save("terrain_files/../terrain_files/inside").back(),
            "> Saved terrain texture to 'terrain_files/../terrain_files/inside'");
}

TEST_F(TerrainFiles, ScriptPathsWithANulAreRefusedAndAbsoluteOnesStayInside) {
  // Through the script functions, where a path with a NUL is refused before any file is named:
  // the file calls would end it at the NUL, so all three maps would go to one file of that name.
  struct Case {
    const char* call;
    // As the script source writes it.
    const char* source;
    std::vector<std::string> lines;
    // Files that must not be there afterwards, relative to the game directory.
    std::vector<std::string> absent;
  };
  WriteGameFile("terrain_files/cut", "what a load cut at the NUL would read as all three maps");
  const std::string inside = GameDirectory() + "/terrain_files/abs";
  const Case cases[] = {
      {"saveTexture", "terrain_files/a\\u0000b",
       {"! (Terrain.saveTexture) The path 'terrain_files/a\\0b' holds a NUL character, refusing it",
        "\tat files_paths.js:1:15"},
       {"terrain_files/a"}},
      {"loadTexture", "terrain_files/cut\\u0000x",
       {"! (Terrain.loadTexture) The path 'terrain_files/cut\\0x' holds a NUL character, refusing it",
        "\tat files_paths.js:1:15"},
       {}},
      {"saveTexture", "/terrain_files/abs",
       {"? (Terrain.saveTexture) The absolute path '/terrain_files/abs' is taken inside the game directory, as '" +
            inside + "' (files_paths.js:1)",
        "$ Saving terrain texture to '/terrain_files/abs'", "> Saved terrain texture to '/terrain_files/abs'"},
       {}},
      {"loadTexture", "/terrain_files/abs",
       {"? (Terrain.loadTexture) The absolute path '/terrain_files/abs' is taken inside the game directory, as '" +
            inside + "' (files_paths.js:1)",
        "$ Loading terrain texture from '/terrain_files/abs'", "> Loaded terrain texture"},
       {}},
  };
  Paint("files/red.tga");
  JSStateWrapper* state = JSStateWrapper::Instance();
  for (const Case& c : cases) {
    const std::string script = std::string("files_terrain.") + c.call + "('" + c.source + "');";
    const std::vector<std::string> lines = LogLines(Logged([&] {
      v8::HandleScope scope(state->isolate());
      state->CompileRuntime(script, "files_paths.js");
    }));
    EXPECT_EQ(lines, c.lines) << script;
    for (const std::string& file : c.absent) EXPECT_FALSE(Exists(GameDirectory() + "/" + file)) << script << file;
  }
  for (const char* suffix : kSuffixes) {
    EXPECT_TRUE(Exists(inside + suffix)) << suffix;
    EXPECT_FALSE(Exists(std::string("/terrain_files/abs") + suffix)) << suffix;
  }
}

TEST_F(TerrainFiles, ASaveThatCannotWriteEveryFileChangesNone) {
  Paint("files/red.tga");
  ASSERT_EQ(Save("terrain_files/set").back(), "> Saved terrain texture to 'terrain_files/set'");
  const std::vector<std::string> before = SavedFiles("terrain_files/set");
  // Blue paint changes the diffuse map alone: the file a save stopped half way replaced first.
  Paint("files/blue.tga");

  // A file of the earlier save is read-only: refused by its mode bits, even for root. When it is
  // the third, the first two were begun beside theirs already: those two go again.
  for (const char* suffix : {"_normal.tiff", "_specular.tiff"}) {
    const std::string file = std::string("terrain_files/set") + suffix;
    chmod((GameDirectory() + "/" + file).c_str(), 0444);
    EXPECT_EQ(Save("terrain_files/set"),
              std::vector<std::string>({"$ Saving terrain texture to 'terrain_files/set'",
                                        "! Could not save terrain texture file '" + file + "': it is read-only",
                                        "! Could not save terrain texture to 'terrain_files/set', the painting is "
                                        "kept"}));
    EXPECT_EQ(SavedFiles("terrain_files/set"), before) << suffix;
    EXPECT_EQ(AsideFiles("terrain_files"), std::vector<std::string>()) << suffix;
    struct stat info {};
    ASSERT_EQ(stat((GameDirectory() + "/" + file).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u) << suffix;
    chmod((GameDirectory() + "/" + file).c_str(), 0644);
  }

  // Nothing in the way: all three are replaced, and only the painting's own change shows.
  EXPECT_EQ(Save("terrain_files/set").back(), "> Saved terrain texture to 'terrain_files/set'");
  const std::vector<std::string> after = SavedFiles("terrain_files/set");
  EXPECT_NE(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_EQ(AsideFiles("terrain_files"), std::vector<std::string>());
}

TEST_F(TerrainFiles, ARefusedSaveSaysWhy) {
  WriteGameFile("terrain_files/plain.txt", "a file, not a folder");
  mkdir((GameDirectory() + "/terrain_files/folder_normal.tiff").c_str(), 0755);
  struct Case {
    const char* path;
    const char* file;
    const char* why;
  };
  const Case cases[] = {
      {"terrain_files/missing/island", "terrain_files/missing/island_diffuse.tiff", "its folder does not exist"},
      {"terrain_files/plain.txt/island", "terrain_files/plain.txt/island_diffuse.tiff",
       "a file stands where its folder should be"},
      {"terrain_files/folder", "terrain_files/folder_normal.tiff", "a folder of that name is in the way"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Save(c.path), std::vector<std::string>(
                                {"$ Saving terrain texture to '" + std::string(c.path) + "'",
                                 "! Could not save terrain texture file '" + std::string(c.file) + "': " + c.why,
                                 "! Could not save terrain texture to '" + std::string(c.path) +
                                     "', the painting is kept"}));
  }
  EXPECT_FALSE(Exists(GameDirectory() + "/terrain_files/folder_diffuse.tiff"));
  EXPECT_EQ(AsideFiles("terrain_files"), std::vector<std::string>());
  // Only a user whom the folder's permissions keep out can be shown this one; root may write
  // anywhere.
  if (geteuid() != 0) {
    const std::string locked = GameDirectory() + "/terrain_files/locked";
    mkdir(locked.c_str(), 0555);
    EXPECT_EQ(Save("terrain_files/locked/island")[1],
              "! Could not save terrain texture file 'terrain_files/locked/island_diffuse.tiff': there is no "
              "permission to write in its folder");
  }
}

}  // namespace
}  // namespace moxtrell::test
