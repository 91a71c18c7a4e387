// Text files: line-end translation both ways and the open rules.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "platform/TextFile.h"
#include "support/TemporaryFolder.h"

namespace moxtrell {
namespace {

// The function-local static makes the temporary folder once, on first call, and every test in the
// file shares it.
std::string Dir() {
  static const test::TemporaryFolder dir("textfile");
  return dir.path();
}

// Binary mode keeps the stream from translating line ends, so every \r byte the file holds is
// returned.
std::string RawBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Save writes each \n as \r\n and Read turns \r\n back into \n, keeping tabs, trailing spaces and
// empty lines.
TEST(TextFile, SavesCrLfAndReadsLf) {
  const std::string path = Dir() + "/lines.txt";
  TextFile writer;
  ASSERT_TRUE(writer.Save(path, "one\ntwo\t \n\nlast"));
  EXPECT_EQ(RawBytes(path), "one\r\ntwo\t \r\n\r\nlast");
  TextFile reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.Read(), "one\ntwo\t \n\nlast");
}

TEST(TextFile, LoneCarriageReturnsSurviveAndEmptyFilesReadEmpty) {
  const std::string path = Dir() + "/cr.txt";
  // Written in binary so the bytes land as given: only the \r\n pair collapses, while a lone \r,
  // even the last byte, is kept.
  std::ofstream(path, std::ios::binary) << "a\rb\r\n\r";
  TextFile reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.Read(), "a\rb\n\r");
  const std::string empty = Dir() + "/empty.txt";
  // A file of zero bytes still opens and reads as an empty string.
  std::ofstream(empty, std::ios::binary).close();
  TextFile empty_reader;
  ASSERT_TRUE(empty_reader.Open(empty));
  EXPECT_EQ(empty_reader.Read(), "");
}

TEST(TextFile, MissingAndDirectoryPathsDoNotOpen) {
  // Both a path that does not exist and a path naming a folder make Open return false.
  for (const std::string& path : {Dir() + "/missing.txt", Dir()}) {
    TextFile file;
    EXPECT_FALSE(file.Open(path)) << path;
  }
  TextFile file;
  // Save reports failure on stdout in two lines: the reason, then the location.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(file.Save(Dir() + "/no/such/dir.txt", "x"));
  const std::string missing = Dir() + "/no/such/dir.txt";
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "! Could not save '" + missing + "': its folder does not exist, "
            "nothing was changed\n! Could not save to location '" + missing + "'\n");
}

// Reading needs no right to write: a packaged game's files are read-only. Saving over one is
// still refused by its mode bits, even for root, and leaves it as it was.
TEST(TextFile, ReadOnlyFilesReadButRefuseSaves) {
  const std::string read_only = Dir() + "/ro.txt";
  std::ofstream(read_only, std::ios::binary) << "kept\r\n";
  // Mode 0444 clears every write bit; Open below still succeeds because it needs only read access.
  chmod(read_only.c_str(), 0444);
  TextFile reader;
  ASSERT_TRUE(reader.Open(read_only));
  EXPECT_EQ(reader.Read(), "kept\n");
  TextFile writer;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(writer.Save(read_only, "x"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "! Could not save '" + read_only +
                                                     "': it is read-only, nothing was changed\n! Could not save to "
                                                     "location '" + read_only + "'\n");
  // The refused save left the original bytes, including their \r\n, in place.
  EXPECT_EQ(RawBytes(read_only), "kept\r\n");
}

}  // namespace
}  // namespace moxtrell
