// Reading regular files only: pipes and devices refused unread, and paths that climb out.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "files/RegularFile.h"
#include "support/TemporaryFolder.h"

namespace moxtrell {
namespace {

// Made on the first call and shared from then on, so files made by one test stay for the rest of
// the run.
std::string Dir() {
  static const test::TemporaryFolder dir("regularfile");
  return dir.path();
}

// A pipe nobody writes into: a reader that opened it the ordinary way would wait here for good.
TEST(RegularFile, OnlyRegularFilesAreRead) {
  // Built with an explicit length so that the NUL and the CR LF are kept; the cases below expect
  // these five bytes back unchanged.
  std::ofstream(Dir() + "/plain.bin", std::ios::binary) << std::string("a\0b\r\n", 5);
  mkfifo((Dir() + "/pipe").c_str(), 0644);
  // A link to a device counts as Other, while the link to plain.bin below counts as Regular, so
  // links are followed and judged by what they lead to.
  symlink("/dev/zero", (Dir() + "/zero").c_str());
  symlink((Dir() + "/plain.bin").c_str(), (Dir() + "/link").c_str());
  mkdir((Dir() + "/folder").c_str(), 0755);
  const struct {
    const char* name;
    FileKind kind;
    const char* bytes;
    std::size_t size;
  } cases[] = {
      {"plain.bin", FileKind::Regular, "a\0b\r\n", 5},
      {"link", FileKind::Regular, "a\0b\r\n", 5},
      {"pipe", FileKind::Other, "", 0},
      {"zero", FileKind::Other, "", 0},
      {"folder", FileKind::Folder, "", 0},
      {"missing", FileKind::Missing, "", 0},
  };
  for (const auto& c : cases) {
    const std::string path = Dir() + "/" + c.name;
    EXPECT_EQ(FileKindAt(path), c.kind) << c.name;
    // Both outputs start with values that a refused read must overwrite: the text is expected
    // empty and the kind is expected to be the real one.
    std::string text = "left over";
    FileKind kind = FileKind::Regular;
    EXPECT_EQ(ReadRegularFile(path, &text, &kind), c.kind == FileKind::Regular) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(text, std::string(c.bytes, c.size)) << c.name;
    std::vector<std::uint8_t> bytes = {1, 2};
    EXPECT_EQ(ReadRegularFile(path, &bytes), c.kind == FileKind::Regular) << c.name;
    EXPECT_EQ(bytes.size(), c.size) << c.name;
  }
}

// Judged from the text alone: ".." counts only as a whole component, empty and "." components are
// skipped, and a path climbs out once it goes above where it started, as in "a/../../b".
TEST(RegularFile, PathsThatClimbOutAreToldByTheirText) {
  const struct {
    const char* path;
    bool climbs;
  } cases[] = {
      {"a.txt", false},          {"a/../b.txt", false}, {"./a/./../b", false}, {"a//..//b", false},
      {"", false},               {"..", true},          {"../a.txt", true},    {"a/../../b", true},
      {"a/./../../b", true},     {"a/b/../../..", true}, {"..a/b", false},      {"a/..b", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClimbsOut(c.path), c.climbs) << c.path;
  }
}

}  // namespace
}  // namespace moxtrell
