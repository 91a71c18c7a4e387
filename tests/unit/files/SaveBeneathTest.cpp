// Saves and folders beneath a root: links that stay inside are followed, links that lead out
// refuse the save and name the link, by the kernel's resolution and by the walk alike.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "files/SaveBeneath.h"
#include "support/TemporaryFolder.h"

namespace moxtrell {
namespace {

// A file that cannot be opened reads as an empty string, so a missing file never matches "saved".
std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// lstat does not follow the link, so this tells whether the path itself is still a link.
bool IsLink(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A game directory and, beside it, a folder of the user's that no save may touch.
class SaveBeneathTest : public ::testing::TestWithParam<bool> {
 protected:
  // Every test gets a fresh temporary folder with the same layout. The links are out (absolute, to
  // the user's folder), up (".."), deep (out by way of maps), victim.txt (to a file outside),
  // inner, absolute and alias.txt (inside), dangling.txt (to a file not yet made) and loop (to
  // itself).
  void SetUp() override {
    UseKernelResolution(GetParam());
    game_ = folder_.path() + "/game";
    user_ = folder_.path() + "/user";
    mkdir(game_.c_str(), 0755);
    mkdir(user_.c_str(), 0755);
    mkdir((game_ + "/maps").c_str(), 0755);
    Write(user_ + "/victim.txt", "the user's");
    Write(game_ + "/maps/real.txt", "old");
    Write(game_ + "/plain.txt", "a file");
    symlink(user_.c_str(), (game_ + "/out").c_str());
    symlink("..", (game_ + "/up").c_str());
    symlink("maps/../..", (game_ + "/deep").c_str());
    symlink((user_ + "/victim.txt").c_str(), (game_ + "/victim.txt").c_str());
    symlink("maps", (game_ + "/inner").c_str());
    symlink((game_ + "/maps").c_str(), (game_ + "/absolute").c_str());
    symlink("maps/real.txt", (game_ + "/alias.txt").c_str());
    symlink("maps/new.txt", (game_ + "/dangling.txt").c_str());
    symlink("loop", (game_ + "/loop").c_str());
  }
  // Puts kernel resolution back, so a Walk run does not leave its choice to the tests that follow.
  void TearDown() override { UseKernelResolution(true); }

  test::TemporaryFolder folder_{"savebeneath"};
  std::string game_;
  std::string user_;
};

TEST_P(SaveBeneathTest, LinksInsideAreFollowedAndLinksOutRefused) {
  const struct {
    const char* path;
    // Empty means the save must succeed and leave the reason empty.
    const char* why;     // empty: saved
    const char* lands;   // where the bytes land, inside the game
  } cases[] = {
      {"inner/a.txt", "", "maps/a.txt"},
      {"absolute/b.txt", "", "maps/b.txt"},
      {"alias.txt", "", "maps/real.txt"},
      {"dangling.txt", "", "maps/new.txt"},
      {"maps/../c.txt", "", "c.txt"},
      {"out/x.txt", "the link 'out' leads outside the game directory", ""},
      {"up/x.txt", "the link 'up' leads outside the game directory", ""},
      {"deep/x.txt", "the link 'deep' leads outside the game directory", ""},
      {"inner/../up/x.txt", "the link 'up' leads outside the game directory", ""},
      {"victim.txt", "the link 'victim.txt' leads outside the game directory", ""},
      {"loop/x.txt", "the links on its way lead round in a circle (Too many levels of symbolic links)", ""},
      {"missing/x.txt", "its folder does not exist", ""},
      {"plain.txt/x.txt", "a file stands where its folder should be", ""},
      {"maps", "a folder of that name is in the way", ""},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(SaveFileBeneath(game_, c.path, "saved", &why), *c.why == '\0') << c.path;
    EXPECT_EQ(why, c.why) << c.path;
    if (*c.lands != '\0') {
      EXPECT_EQ(Read(game_ + "/" + c.lands), "saved") << c.path;
    }
  }
  // Saving through alias.txt wrote into maps/real.txt and left the link itself in place.
  EXPECT_TRUE(IsLink(game_ + "/alias.txt"));
  EXPECT_EQ(Read(user_ + "/victim.txt"), "the user's");
  // up and deep would reach the temporary folder, and out the user's folder; nothing may have
  // landed in either.
  EXPECT_NE(access((user_ + "/x.txt").c_str(), F_OK), 0);
  EXPECT_NE(access((folder_.path() + "/x.txt").c_str(), F_OK), 0);

  std::string why;
  // inner leads to maps, so the folder is expected at maps/made, as checked below.
  EXPECT_TRUE(MakeFolderBeneath(game_, "inner/made", &why)) << why;
  EXPECT_FALSE(MakeFolderBeneath(game_, "out/made", &why));
  EXPECT_EQ(why, "the link 'out' leads outside the game directory");
  // For a folder the message names a file in the way, unlike the save over "maps", which names a
  // folder.
  EXPECT_FALSE(MakeFolderBeneath(game_, "plain.txt", &why));
  EXPECT_EQ(why, "a file of that name is in the way");
  struct stat info {};
  EXPECT_EQ(stat((game_ + "/maps/made").c_str(), &info), 0);
  EXPECT_NE(stat((user_ + "/made").c_str(), &info), 0);
}

// What a killed save left beside the file: a link out is removed, never written through, and a
// folder of the aside name moves the save on to the next name.
TEST_P(SaveBeneathTest, LeftoversNeitherLeadOutNorBlock) {
  // A leftover aside name that links out of the game directory: the save has to remove it rather
  // than write the victim.
  symlink((user_ + "/victim.txt").c_str(), (game_ + "/maps/slot.txt.saving").c_str());
  // A folder on the first aside name makes the save move on to other.txt.1.saving, which must be
  // gone once the save is done.
  mkdir((game_ + "/maps/other.txt.saving").c_str(), 0755);
  std::string why;
  EXPECT_TRUE(SaveFileBeneath(game_, "maps/slot.txt", "slot", &why)) << why;
  EXPECT_TRUE(SaveFileBeneath(game_, "maps/other.txt", "other", &why)) << why;
  EXPECT_EQ(Read(game_ + "/maps/slot.txt"), "slot");
  EXPECT_EQ(Read(game_ + "/maps/other.txt"), "other");
  EXPECT_EQ(Read(user_ + "/victim.txt"), "the user's");
  EXPECT_NE(access((game_ + "/maps/slot.txt.saving").c_str(), F_OK), 0);
  EXPECT_NE(access((game_ + "/maps/other.txt.1.saving").c_str(), F_OK), 0);

  // Fills every name that AsideNames gives, so the save has nowhere to write and must fail.
  for (const std::string& aside : AsideNames("full.txt")) {
    EXPECT_TRUE(IsAsideName(aside)) << aside;
    mkdir((game_ + "/maps/" + aside).c_str(), 0755);
  }
  EXPECT_FALSE(SaveFileBeneath(game_, "maps/full.txt", "x", &why));
  EXPECT_EQ(why, "every name it could be written under beside it is taken by a folder");
  // Neither a plain name nor the bare suffix with nothing before it counts as an aside name.
  EXPECT_FALSE(IsAsideName("slot.txt"));
  EXPECT_FALSE(IsAsideName(".saving"));
}

// A save dropped before it is put in place leaves nothing, and the old file as it was.
TEST_P(SaveBeneathTest, ADroppedSaveLeavesNothing) {
  {
    // Begun and written, but never put in place; the object goes at the end of this block.
    SaveBeneath save;
    std::string why;
    ASSERT_TRUE(save.Begin(game_, "maps/real.txt", &why)) << why;
    ASSERT_TRUE(save.Write("half", &why)) << why;
  }
  EXPECT_EQ(Read(game_ + "/maps/real.txt"), "old");
  for (const std::string& aside : AsideNames("real.txt")) {
    EXPECT_NE(access((game_ + "/maps/" + aside).c_str(), F_OK), 0) << aside;
  }
}

// Runs each TEST_P twice, with kernel resolution (true) and with the walk (false), and names the
// runs Kernel and Walk.
INSTANTIATE_TEST_SUITE_P(Resolution, SaveBeneathTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Kernel" : "Walk");
                         });

}  // namespace
}  // namespace moxtrell
