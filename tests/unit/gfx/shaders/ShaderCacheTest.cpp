// The cache of translated shaders: found only for the very same text, never stale, and
// harmless when its folder is broken, foreign or cannot be written.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Blob.h"
#include "gfx/shaders/ShaderCache.h"
#include "gfx/ShaderCode.h"
#include "gfx/shaders/ShaderCompiler.h"
#include "support/TemporaryFolder.h"

namespace moxtrell::gfx {
namespace {

constexpr std::uint32_t kFlags = CompileFlag::EnableStrictness | CompileFlag::PackMatrixRowMajor;

std::string Shader(const char* value) {
  return std::string("float4 VS(float4 p : POSITION) : SV_POSITION { return p * ") + value +
         "; }\nfloat4 PS(float4 p : SV_POSITION) : SV_Target { return float4(" + value + ", 0, 0, 1); }\n";
}

std::vector<std::string> Entries(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') names.push_back(directory + "/" + entry->d_name);
    }
    closedir(dir);
  }
  return names;
}

class ShaderCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<test::TemporaryFolder>("moxtrell-shader-cache");
    root_ = folder_->path();
    directory_ = root_ + "/nested/shaders";
    previous_ = ShaderCache::Shared().directory();
    ShaderCache::Shared().set_directory(directory_);
  }
  void TearDown() override {
    ShaderCache::Shared().set_directory(previous_);
    folder_.reset();
  }

  // The translated GLSL of one entry point, or "" with the messages in *said.
  static std::string Glsl(const std::string& source, const char* function = "VS", std::string* said = nullptr) {
    Blob* code = nullptr;
    Blob* messages = nullptr;
    const char* profile = std::string(function) == "VS" ? "vs_4_0" : "ps_4_0";
    CompileFromMemory(source, "cache.fx", function, profile, kFlags, &code, &messages);
    std::string glsl;
    ShaderCode parsed;
    if (code != nullptr && ShaderCode::Parse(code->GetBufferPointer(), code->GetBufferSize(), &parsed)) {
      glsl = parsed.glsl;
    }
    if (said != nullptr) *said = messages != nullptr ? static_cast<const char*>(messages->GetBufferPointer()) : "";
    if (code != nullptr) code->Release();
    if (messages != nullptr) messages->Release();
    return glsl;
  }

  static std::size_t Hits() { return ShaderCache::Shared().hits(); }

  std::unique_ptr<test::TemporaryFolder> folder_;
  std::string root_;
  std::string directory_;
  std::string previous_;
};

TEST_F(ShaderCacheTest, TheSameTextIsFoundAndAChangedTextIsTranslatedAgain) {
  const std::size_t start = Hits();
  const std::string first = Glsl(Shader("0.25"));
  ASSERT_NE(first.find("0.25"), std::string::npos) << first;
  EXPECT_EQ(Hits(), start);
  EXPECT_EQ(Entries(directory_).size(), 1u) << "the folder is made, with its parents";

  EXPECT_EQ(Glsl(Shader("0.25")), first);
  EXPECT_EQ(Hits(), start + 1);

  // One character more is another text: translated, never served the old code.
  const std::string changed = Glsl(Shader("0.75"));
  EXPECT_NE(changed.find("0.75"), std::string::npos) << changed;
  EXPECT_EQ(changed.find("0.25"), std::string::npos) << changed;
  EXPECT_EQ(Hits(), start + 1);
  // Each entry point is its own entry.
  EXPECT_NE(Glsl(Shader("0.25"), "PS").find("0.25"), std::string::npos);
  EXPECT_EQ(Entries(directory_).size(), 3u);

  // Back to the first text: its entry is still there.
  EXPECT_EQ(Glsl(Shader("0.25")), first);
  EXPECT_EQ(Hits(), start + 2);
}

TEST_F(ShaderCacheTest, BrokenEntriesAreTranslatedAgainAndReplaced) {
  const std::string good = Glsl(Shader("0.5"));
  const std::vector<std::string> entries = Entries(directory_);
  ASSERT_EQ(entries.size(), 1u);
  std::ifstream original(entries[0], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 64u);

  struct Damage {
    const char* what;
    std::string content;
  };
  std::string flipped = bytes;
  flipped[bytes.size() - 20] ^= 0x40;  // inside the code
  std::string foreign_key = bytes;
  foreign_key[24] ^= 0x01;  // inside the key text
  const Damage damages[] = {
      {"empty", ""},
      {"cut short", bytes.substr(0, bytes.size() / 2)},
      {"one byte changed in the code", flipped},
      {"another key under this name", foreign_key},
      {"not an entry at all", std::string(4096, 'x')},
  };
  for (const Damage& damage : damages) {
    std::ofstream(entries[0], std::ios::binary | std::ios::trunc) << damage.content;
    const std::size_t before = Hits();
    EXPECT_EQ(Glsl(Shader("0.5")), good) << damage.what;
    EXPECT_EQ(Hits(), before) << damage.what;
    // The translation put a sound entry back.
    EXPECT_EQ(Glsl(Shader("0.5")), good) << damage.what;
    EXPECT_EQ(Hits(), before + 1) << damage.what;
  }
  // A pipe under the entry's name is never opened to be read (nothing would ever write it).
  std::remove(entries[0].c_str());
  ASSERT_EQ(mkfifo(entries[0].c_str(), 0644), 0);
  const std::size_t before = Hits();
  EXPECT_EQ(Glsl(Shader("0.5")), good);
  EXPECT_EQ(Hits(), before);
  EXPECT_EQ(Glsl(Shader("0.5")), good);
  EXPECT_EQ(Hits(), before + 1);
}

TEST_F(ShaderCacheTest, WhatOtherBuildsLeftUnusedForADayIsDropped) {
  const std::string good = Glsl(Shader("0.5"));
  const std::vector<std::string> entries = Entries(directory_);
  ASSERT_EQ(entries.size(), 1u);
  const std::string own = entries[0];
  std::ifstream original(own, std::ios::binary);
  std::string other_build((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
  other_build[24] ^= 0x01;  // inside the build id that starts the key

  const std::time_t now = std::time(nullptr);
  const std::time_t two_days_ago = now - 2 * 24 * 60 * 60;
  struct File {
    const char* name;
    std::string content;
    std::time_t used;
    bool kept;
  };
  const File files[] = {
      {"other-stale.shader", other_build, two_days_ago, false},
      {"other-recent.shader", other_build, now - 60 * 60, true},
      {"unreadable-stale.shader", "not an entry", two_days_ago, false},
      {"half-written-stale.shader.1.1.tmp", other_build.substr(0, 40), two_days_ago, false},
      {"half-written-recent.shader.1.2.tmp", other_build.substr(0, 40), now, true},
      {"notes-stale.txt", "not the cache's", two_days_ago, true},
  };
  const auto set_used = [](const std::string& path, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  };
  for (const File& file : files) {
    std::ofstream(directory_ + "/" + file.name, std::ios::binary) << file.content;
    set_used(directory_ + "/" + file.name, file.used);
  }
  // This build's own entry stays however long ago it was used, and using it makes it recent.
  set_used(own, two_days_ago);

  // The next process to use the folder tidies it.
  ShaderCache::Shared().set_directory(directory_);
  const std::size_t before = Hits();
  EXPECT_EQ(Glsl(Shader("0.5")), good);
  EXPECT_EQ(Hits(), before + 1);
  for (const File& file : files) {
    EXPECT_EQ(access((directory_ + "/" + file.name).c_str(), F_OK) == 0, file.kept) << file.name;
  }
  struct stat info {};
  ASSERT_EQ(stat(own.c_str(), &info), 0);
  EXPECT_GE(info.st_mtime, now);
}

TEST_F(ShaderCacheTest, AFolderThatCannotBeMadeOrWrittenOnlyCostsTheTranslation) {
  // A file where a folder should be: nothing can be made below it (root may write anywhere).
  const std::string blocker = root_ + "/file";
  std::ofstream(blocker) << "in the way";
  for (const std::string& directory : {blocker + "/shaders", blocker, std::string()}) {
    ShaderCache::Shared().set_directory(directory);
    const std::size_t before = Hits();
    for (int i = 0; i < 2; ++i) {
      EXPECT_NE(Glsl(Shader("0.125")).find("0.125"), std::string::npos) << directory;
    }
    EXPECT_EQ(Hits(), before) << directory;
  }
}

TEST_F(ShaderCacheTest, WarningsAndIncludedFilesAreNeverKept) {
  // A warning must be reported on every load, so that load keeps failing.
  const std::string warned = "[unknown_attribute] float4 VS(float4 p : POSITION) : SV_POSITION { return p; }\n";
  for (int i = 0; i < 2; ++i) {
    std::string said;
    Glsl(warned, "VS", &said);
    EXPECT_NE(said.find("warning"), std::string::npos) << said;
  }
  // What an included file holds is not in the key: such a file is always translated.
  std::ofstream(root_ + "/scale.fxh") << "static const float Scale = 0.5;\n";
  const std::string including = "#include \"" + root_ + "/scale.fxh\"\n" +
                                "float4 VS(float4 p : POSITION) : SV_POSITION { return p * Scale; }\n";
  const std::size_t before = Hits();
  EXPECT_NE(Glsl(including).find("0.5"), std::string::npos);
  std::ofstream(root_ + "/scale.fxh", std::ios::trunc) << "static const float Scale = 0.375;\n";
  EXPECT_NE(Glsl(including).find("0.375"), std::string::npos);
  EXPECT_EQ(Hits(), before);
  EXPECT_TRUE(Entries(directory_).empty());
}

TEST_F(ShaderCacheTest, CompilingAheadHandsTheCodeToTheNextCompileOfTheSameText) {
  ShaderCache::Shared().set_directory("");
  const std::vector<std::string> sources = {Shader("0.0625"), Shader("0.875"), "float4 VS( {"};
  CompileAhead(sources, {{"VS", "vs_4_0"}, {"PS", "ps_4_0"}}, kFlags);
  const std::size_t before = Hits();
  EXPECT_NE(Glsl(sources[0], "VS").find("0.0625"), std::string::npos);
  EXPECT_NE(Glsl(sources[1], "PS").find("0.875"), std::string::npos);
  EXPECT_EQ(Hits(), before + 2);
  // Handed over once: without a disk cache the next compile translates again.
  EXPECT_NE(Glsl(sources[0], "VS").find("0.0625"), std::string::npos);
  EXPECT_EQ(Hits(), before + 2);
  // A text that did not compile ahead still reports its errors itself.
  std::string said;
  EXPECT_EQ(Glsl(sources[2], "VS", &said), "");
  EXPECT_NE(said.find("error"), std::string::npos) << said;
}

}  // namespace
}  // namespace moxtrell::gfx
