// The content manager's bookkeeping on real files and a real V8: deferred unloads, reloads in
// place, vantle nesting and self-listing, and the file watch's polling rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/time.h>

#include "content/ContentManager.h"
#include "content/ContentRef.h"
#include "content/Vantle.h"
#include "content/Win32FileWatch.h"
#include "core/AllocatedMemory.h"
#include "core/GameClock.h"
#include "core/GameDirectory.h"
#include "js/JSStateWrapper.h"
#include "support/TemporaryFolder.h"

namespace moxtrell {

namespace {

int g_live_items = 0;

// What every load of a counted item makes of its file.
LoadResult g_load_result = LoadResult::Loaded();

// Stands in for the item classes that are not written yet; it counts its loads and gives what
// the test set.
class CountedItem : public Content {
 public:
  explicit CountedItem(const ContentTypes& type) : Content(type) {
    ++g_live_items;
    ContentLife::Born(this);
  }
  ~CountedItem() override {
    ContentLife::Died(this);
    --g_live_items;
  }
  LoadResult Load(const std::string&) override {
    ++loads_;
    return g_load_result;
  }
  int loads_ = 0;
};

template <ContentTypes kType>
Content* CreateCounted() {
  return AllocatedMemory::Construct<CountedItem>(kType);
}

// The kinds these tests hand the manager in place of the engine's: textures and materials are
// counted items, vantles are real.
const ContentKind kKinds[] = {
    {"texture", ContentTypes::Texture, &CreateCounted<ContentTypes::Texture>},
    {"material", ContentTypes::Material, &CreateCounted<ContentTypes::Material>},
    {"vantle", ContentTypes::Vantle, &CreateContentOf<Vantle>},
};

std::string GameDir() {
  static const test::TemporaryFolder dir("content_game");
  return dir.path();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(GameDir() + "/" + path, std::ios::binary) << text;
}

// Sets a file's last-write time to now plus an offset in seconds.
void SetFileTime(const std::string& path, const double& offset) {
  timeval now {};
  gettimeofday(&now, nullptr);
  const double when = now.tv_sec + now.tv_usec / 1e6 + offset;
  timeval times[2];
  for (timeval& t : times) {
    t.tv_sec = static_cast<time_t>(when);
    t.tv_usec = static_cast<suseconds_t>((when - t.tv_sec) * 1e6);
  }
  ASSERT_EQ(utimes((GameDir() + "/" + path).c_str(), times), 0) << path;
}

class ContentEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    mkdir(GameDir().c_str(), 0755);
    GameDirectory::Set(GameDir());
    ContentManager::Instance()->set_kinds(kKinds);
    ContentManager::Instance()->set_watch(Win32FileWatch::Instance());
    // Vantles read their lists as JSON; no script globals are needed for that.
    JSStateWrapper::Instance()->Initialise();
  }
  void TearDown() override {
    // As at shutdown: vantles deleted with the manager leave their items to it.
    GameClock::Instance().started = false;
    JSStateWrapper::Instance()->Destroy();
  }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ContentEnvironment);

class ContentManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    allocations_ = AllocatedMemory::Instance().allocations();
    testing::internal::CaptureStdout();
  }
  void TearDown() override {
    if (capturing_) {
      testing::internal::GetCapturedStdout();
    }
    // Whatever a test left behind leaves now, so the next test starts from an empty manager.
    EndFrame();
    EXPECT_EQ(g_live_items, 0);
    EXPECT_EQ(AllocatedMemory::Instance().allocations(), allocations_);
  }
  std::string Output() {
    capturing_ = false;
    return testing::internal::GetCapturedStdout();
  }
  // What was logged since the test began or the last restart.
  std::string Restart() {
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }
  // The end of a frame with hot reloading on.
  void EndFrame() {
    manager_->ProcessUnloads();
    watch_->Update();
    watch_->Process();
  }
  void Expect(const std::string& out, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
      const size_t found = out.find(line + "\n", at);
      ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << out;
      at = found + line.size();
    }
  }

  ContentManager* manager_ = ContentManager::Instance();
  Win32FileWatch* watch_ = Win32FileWatch::Instance();
  uint32_t allocations_ = 0;
  bool capturing_ = true;
};

TEST_F(ContentManagerTest, UnloadedItemsStayInvalidUntilTheEndOfTheFrame) {
  WriteFile("t.png", "texture");
  manager_->Load(ContentTypes::Texture, "t.png");
  CountedItem* item = manager_->Get<CountedItem>("t.png");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->is_valid());
  EXPECT_EQ(item->loads_, 1);

  manager_->Unload(ContentTypes::Texture, "t.png");
  EXPECT_EQ(manager_->Get<CountedItem>("t.png"), item);
  EXPECT_FALSE(item->is_valid());
  EXPECT_EQ(g_live_items, 1);
  manager_->ProcessUnloads();
  EXPECT_EQ(g_live_items, 0);
  EXPECT_FALSE(manager_->Has("t.png"));
  EXPECT_EQ(manager_->Get<CountedItem>("t.png"), nullptr);
  Expect(Output(), {
      "$ Loading file 't.png'", "$ Loaded file 't.png'", "$ Unloading file 't.png'",
      "$ Unloaded file 't.png'",
      "! Could not find content 't.png', are you sure it's been loaded correctly?"});
}

// A level that starts again unloads and loads its content in one function: the path ends the
// frame loaded, by a new item, while whoever held the unloaded one never gets it back.
TEST_F(ContentManagerTest, APathLoadedInTheFrameOfItsUnloadIsLoadedAnew) {
  WriteFile("l.png", "texture");
  manager_->Load(ContentTypes::Texture, "l.png");
  CountedItem* first = manager_->Get<CountedItem>("l.png");
  ContentRef<CountedItem> holder(first);
  ContentRef<CountedItem> idle_holder(first);

  manager_->Unload(ContentTypes::Texture, "l.png");
  EXPECT_EQ(holder.get(), nullptr);
  manager_->Load(ContentTypes::Texture, "l.png");
  CountedItem* second = manager_->Get<CountedItem>("l.png");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->is_valid());
  EXPECT_EQ(second->loads_, 1);
  // The unloaded item lives, invalid, for those still pointing at it this frame.
  EXPECT_EQ(g_live_items, 2);
  EXPECT_FALSE(first->is_valid());
  EXPECT_EQ(holder.get(), nullptr);

  // Unloaded and loaded once more in the same frame: still one item at the end.
  manager_->Unload(ContentTypes::Texture, "l.png");
  manager_->Load(ContentTypes::Texture, "l.png");
  CountedItem* third = manager_->Get<CountedItem>("l.png");
  EXPECT_EQ(g_live_items, 3);
  EndFrame();
  EXPECT_EQ(g_live_items, 1);
  ASSERT_TRUE(manager_->Has("l.png"));
  EXPECT_EQ(manager_->Get<CountedItem>("l.png"), third);
  EXPECT_TRUE(third->is_valid());
  EXPECT_EQ(idle_holder.get(), nullptr);
  EXPECT_EQ(holder.get(), nullptr);
  EXPECT_EQ(ContentRef<CountedItem>(third).get(), third);

  manager_->Unload(ContentTypes::Texture, "l.png");
  const std::string out = Output();
  EXPECT_EQ(out.find("already loaded"), std::string::npos) << out;
  EXPECT_EQ(out.find("Could not find content"), std::string::npos) << out;
  EXPECT_EQ(out.find("file watch"), std::string::npos) << out;
}

// The watch follows what is loaded at the end of the frame, whatever happened to the path in
// it: each case runs some frames, then changes the file and polls.
TEST_F(ContentManagerTest, TheWatchFollowsWhatIsLoadedAtTheFramesEnd) {
  struct Case {
    const char* name;
    ContentTypes type;
    std::vector<std::vector<ContentCommand>> frames;
    bool watched;
    const char* reload_line;
  };
  const ContentCommand load = ContentCommand::Load;
  const ContentCommand unload = ContentCommand::Unload;
  const Case cases[] = {
      {"keep.png", ContentTypes::Texture, {{load}, {unload, load}}, true, "Hot reloaded file"},
      {"twice.png", ContentTypes::Texture, {{load, unload, load}}, true, "Hot reloaded file"},
      {"brief.png", ContentTypes::Texture, {{load, unload}}, false, "Hot reloaded file"},
      {"brief_later.png", ContentTypes::Texture, {{load}, {unload, load, unload}}, false,
       "Hot reloaded file"},
      {"level.json", ContentTypes::Vantle, {{load}, {unload, load}}, true, "Edited vantle file"},
      {"gone.json", ContentTypes::Vantle, {{load, unload}}, false, "Edited vantle file"},
  };
  for (const Case& c : cases) {
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    const std::string text = c.type == ContentTypes::Vantle ? "[]" : "texture";
    WriteFile(c.name, text);
    SetFileTime(c.name, -100);
    for (const std::vector<ContentCommand>& frame : c.frames) {
      for (const ContentCommand& command : frame) {
        manager_->Process(command, c.type, c.name);
      }
      EndFrame();
    }
    EXPECT_EQ(manager_->Has(c.name), c.watched) << c.name;
    CountedItem* item = manager_->Get<CountedItem>(c.name);
    SetFileTime(c.name, -50);
    EndFrame();
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    const std::string reloaded = std::string(c.reload_line) + " '" + c.name + "'";
    EXPECT_EQ(out.find(reloaded) != std::string::npos, c.watched) << c.name << "\n" << out;
    EXPECT_EQ(out.find("file watch"), std::string::npos) << c.name << "\n" << out;
    if (item != nullptr) {
      EXPECT_EQ(item->loads_, 2) << c.name;
    }
    if (manager_->Has(c.name)) {
      manager_->Process(unload, c.type, c.name);
    }
    EndFrame();
  }
}

// Names and loaders come from the table of kinds the manager was handed, and from nothing else.
TEST_F(ContentManagerTest, NamesAndLoadersAreTheRowsOfTheTable) {
  const std::pair<const char*, ContentTypes> names[] = {
      {"texture", ContentTypes::Texture}, {"material", ContentTypes::Material},
      {"vantle", ContentTypes::Vantle},   {"Texture", ContentTypes::Unknown},
      {"shader", ContentTypes::Unknown},  {"", ContentTypes::Unknown},
  };
  for (const auto& name : names) {
    EXPECT_EQ(ContentManager::StringToContentType(name.first), name.second) << name.first;
  }
  WriteFile("s.fx", "shader");
  manager_->Load(ContentTypes::Shader, "s.fx");
  EXPECT_FALSE(manager_->Has("s.fx"));
  const std::string out = Output();
  Expect(out, {"? Tried to load unknown content type 'Texture'",
               "? Tried to load unknown content type 'shader'", "? Tried to load unknown content type ''",
               "$ Loading file 's.fx'", "? No content loader was specified for the content type of 's.fx'"});
  EXPECT_EQ(out.find("unknown content type 'texture'"), std::string::npos) << out;
}

TEST_F(ContentManagerTest, MismatchedTypesAndMissingPathsLeaveItemsAlone) {
  WriteFile("m.mat", "{}");
  manager_->Load(ContentTypes::Material, "m.mat");
  manager_->Unload(ContentTypes::Vantle, "m.mat");
  manager_->Unload(ContentTypes::Texture, "m.mat");
  manager_->Unload(ContentTypes::Script, "main.js");
  manager_->Load(ContentTypes::Texture, "m.mat");
  EndFrame();
  ASSERT_TRUE(manager_->Has("m.mat"));
  EXPECT_TRUE(manager_->Get<CountedItem>("m.mat")->is_valid());
  EXPECT_EQ(manager_->Get<Vantle>("m.mat"), nullptr);
  manager_->Unload(ContentTypes::Material, "m.mat");
  const std::string out = Output();
  Expect(out, {
      "$ Unloading vantle 'm.mat'",
      "! The specified file type does not match the type of the loaded file 'm.mat'",
      "$ Unloading file 'm.mat'",
      "! The specified file type does not match the type of the loaded file 'm.mat'",
      "! Attempted to unload a file that hasn't been loaded 'main.js'",
      "? The file 'm.mat' was already loaded", "$ Unloaded file 'm.mat'"});
  EXPECT_EQ(out.find("Unloaded vantle 'm.mat'"), std::string::npos) << out;
  EXPECT_EQ(out.find("Could not find content"), std::string::npos) << out;
}

TEST_F(ContentManagerTest, ReloadKeepsTheObjectAndSkipsPathsWithoutAnEntry) {
  WriteFile("r.png", "texture");
  manager_->Load(ContentTypes::Texture, "r.png");
  CountedItem* item = manager_->Get<CountedItem>("r.png");
  manager_->Process(ContentCommand::Reload, ContentTypes::Material, "r.png");
  EXPECT_EQ(manager_->Get<CountedItem>("r.png"), item);
  EXPECT_EQ(item->loads_, 2);
  // Unloaded in the frame in which the file changed: the watch still reports it.
  manager_->Unload(ContentTypes::Texture, "r.png");
  manager_->ProcessUnloads();
  manager_->Process(ContentCommand::Reload, ContentTypes::Texture, "r.png");
  manager_->Process(ContentCommand::Reload, ContentTypes::Texture, "never.png");
  manager_->Process(static_cast<ContentCommand>(7), ContentTypes::Texture, "r.png");
  const std::string out = Output();
  EXPECT_EQ(out.find("Hot reloaded file 'r.png'"), out.rfind("Hot reloaded file 'r.png'")) << out;
  EXPECT_NE(out.find("$ Hot reloaded file 'r.png'\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("never.png"), std::string::npos) << out;
}

// A kind only says what its load made of the file; the manager alone says what follows, for a
// first load and for a reload alike. Each case loads an item, then has the watch see its file
// change.
TEST_F(ContentManagerTest, WhatALoadMadeDecidesWhatTheManagerSays) {
  const Fault fault = Fault::At("The file is broken", "CountedItem::Load::f.png", 12);
  struct Case {
    const char* name;
    LoadResult result;
    std::vector<std::string> first;
    std::vector<std::string> reload;
    const char* absent;
  };
  const Case cases[] = {
      {"loaded", LoadResult::Loaded(), {"$ Loaded file 'f.png'"}, {"$ Hot reloaded file 'f.png'"}, "Failed to"},
      // The item holds its defaults, which the game may use.
      {"defaults",
       LoadResult::Defaults(),
       {"$ Loaded file 'f.png'"},
       {"! Failed to hot reload file 'f.png', keeping the version loaded before"},
       "Hot reloaded file"},
      // Nothing was made: never reported as loaded, but kept and watched, so a mended file loads.
      {"refused",
       LoadResult::Refused(),
       {"! Failed to load file 'f.png', nothing was made of it"},
       {"! Failed to hot reload file 'f.png', keeping the version loaded before"},
       "Loaded file"},
      // A reload is never fatal: the kind's words for it, then the manager's.
      {"failed",
       LoadResult::Failed(fault, "Failed reloading 'f.png' (broken)", "(CountedItem) broken"),
       {},
       {"! Failed reloading 'f.png' (broken)",
        "! Failed to hot reload file 'f.png', keeping the version loaded before"},
       "(CountedItem)"},
  };
  WriteFile("f.png", "texture");
  Restart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetFileTime("f.png", -100);
    g_load_result = c.result.outcome == LoadOutcome::Failed ? LoadResult::Loaded() : c.result;
    manager_->Load(ContentTypes::Texture, "f.png");
    EndFrame();
    const std::string first = Restart();
    CountedItem* item = manager_->Get<CountedItem>("f.png");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->is_valid());
    g_load_result = c.result;
    SetFileTime("f.png", -50);
    EndFrame();
    const std::string reload = Restart();
    EXPECT_EQ(item->loads_, 2);
    if (!c.first.empty()) {
      Expect(first, c.first);
    }
    Expect(reload, c.reload);
    EXPECT_EQ((first + reload).find(c.absent), std::string::npos) << first << reload;
    manager_->Unload(ContentTypes::Texture, "f.png");
    EndFrame();
  }
  g_load_result = LoadResult::Loaded();
}

// A first load that failed has no version to keep: the kind's words, then its fatal stop.
TEST(ContentManagerDeathTest, AFirstLoadThatFailedStopsWithTheKindsFault) {
  WriteFile("fatal.png", "texture");
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        g_load_result = LoadResult::Failed(Fault::At("The file is broken", "CountedItem::Load::fatal.png", 12),
                                           "Failed reloading", "(CountedItem) broken");
        ContentManager::Instance()->Load(ContentTypes::Texture, "fatal.png");
      },
      ::testing::ExitedWithCode(EXIT_FAILURE),
      "! \\(CountedItem\\) broken\n!!! \n\nMoxtrell assertion!\n-+\nThe file is broken\n\nCountedItem::Load::fatal.png:12");
}

TEST_F(ContentManagerTest, VantleItemsLoadFirstAndLeaveWithIt) {
  WriteFile("a.png", "a");
  WriteFile("b.png", "b");
  WriteFile("inner.json", R"([{"type": "texture", "path": "b.png"}])");
  WriteFile("outer.json", R"([{"type": "vantle", "path": "inner.json"},
                              {"type": "texture", "path": "a.png"},
                              {"type": "material", "path": "a.png"}])");
  manager_->Load(ContentTypes::Vantle, "outer.json");
  EXPECT_TRUE(manager_->Has("inner.json"));
  EXPECT_EQ(g_live_items, 2);
  CountedItem* a = manager_->Get<CountedItem>("a.png");
  ASSERT_NE(a, nullptr);

  manager_->Unload(ContentTypes::Vantle, "outer.json");
  // Vantles leave at once; their items at the end of the frame.
  EXPECT_FALSE(manager_->Has("outer.json"));
  EXPECT_FALSE(manager_->Has("inner.json"));
  EXPECT_FALSE(a->is_valid());
  EXPECT_EQ(g_live_items, 2);
  manager_->ProcessUnloads();
  EXPECT_EQ(g_live_items, 0);
  // "a.png" is recorded under texture and under material; the second unload meets the texture.
  Expect(Output(), {
      "$ Loading file 'outer.json'", "$ Loading file 'inner.json'", "$ Loaded file 'b.png'",
      "$ Loaded file 'inner.json'", "$ Loaded file 'a.png'", "? The file 'a.png' was already loaded",
      "$ Loaded file 'outer.json'", "$ Unloading vantle 'outer.json'",
      "$ Unloaded file 'a.png'", "$ Unloading file 'a.png'",
      "! The specified file type does not match the type of the loaded file 'a.png'",
      "$ Unloading vantle 'inner.json'", "$ Unloaded file 'b.png'",
      "$ Unloaded vantle 'inner.json'", "$ Unloaded vantle 'outer.json'"});
}

TEST_F(ContentManagerTest, VantlesThatListThemselvesLoadOnce) {
  WriteFile("self.json", R"([{"type": "vantle", "path": "self.json"},
                             {"type": "texture", "path": "s.png"}])");
  WriteFile("s.png", "s");
  WriteFile("one.json", R"([{"type": "vantle", "path": "two.json"}])");
  WriteFile("two.json", R"([{"type": "vantle", "path": "one.json"},
                            {"type": "texture", "path": "s2.png"}])");
  WriteFile("s2.png", "s");
  manager_->Load(ContentTypes::Vantle, "self.json");
  manager_->Load(ContentTypes::Vantle, "one.json");
  EXPECT_TRUE(manager_->Has("self.json"));
  EXPECT_TRUE(manager_->Has("two.json"));
  EXPECT_EQ(g_live_items, 2);
  // The inner vantle does not own the one that contains it.
  manager_->Unload(ContentTypes::Vantle, "two.json");
  EXPECT_TRUE(manager_->Has("one.json"));
  manager_->Unload(ContentTypes::Vantle, "one.json");
  manager_->Unload(ContentTypes::Vantle, "self.json");
  manager_->ProcessUnloads();
  EXPECT_EQ(g_live_items, 0);
  const std::string out = Output();
  Expect(out, {"! The vantle 'self.json' is still being loaded and cannot list itself, skipping",
               "$ Loaded file 'self.json'",
               "! The vantle 'one.json' is still being loaded and cannot list itself, skipping",
               "$ Loaded file 'two.json'", "$ Loaded file 'one.json'"});
  EXPECT_EQ(out.find("Unloading vantle 'self.json'"), out.rfind("Unloading vantle 'self.json'"))
      << out;
}

TEST_F(ContentManagerTest, WatchedFilesReloadOnceSettledInPathOrder) {
  watch_->set_settle_ticks(5000000);  // half a second: "just written" survives a loaded machine
  WriteFile("w2.txt", "x");
  WriteFile("w1.txt", "x");
  SetFileTime("w1.txt", -100);
  SetFileTime("w2.txt", -100);
  manager_->Watch("w2.txt");
  manager_->Watch("w1.txt");
  manager_->Watch("w1.txt");  // queued once; the watch keeps the first record
  EndFrame();

  // Both changed before the poll: reported in byte order, each with its own notification.
  SetFileTime("w2.txt", -50);
  SetFileTime("w1.txt", -60);  // earlier than what was there is a change too
  EndFrame();
  // Just written: left for a later poll, so a file still being written is never read half-way.
  SetFileTime("w1.txt", 0);
  watch_->Update();
  // A time in the future cannot settle by waiting: taken at once.
  SetFileTime("w2.txt", 3600);
  watch_->Update();
  SetFileTime("w1.txt", -1);
  watch_->Update();
  watch_->Update();
  watch_->Remove("w1.txt");
  watch_->Remove("w2.txt");
  watch_->Process();
  const std::string out = Output();
  Expect(out, {"$ Added 'w2.txt' to the file watch", "$ Added 'w1.txt' to the file watch",
               "$ Added 'w1.txt' to the file watch",
               "$ Hot reloaded custom file 'w1.txt'", "$ Hot reloaded custom file 'w2.txt'",
               "$ Hot reloaded custom file 'w2.txt'", "$ Hot reloaded custom file 'w1.txt'"});
  size_t reloads = 0;
  for (size_t at = out.find("Hot reloaded"); at != std::string::npos;
       at = out.find("Hot reloaded", at + 1)) {
    ++reloads;
  }
  EXPECT_EQ(reloads, 4u) << out;
  EXPECT_EQ(watch_->last_changed(), "w1.txt");
}

}  // namespace
}  // namespace moxtrell
