// Text files: line-end translation both ways and the open rules.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "platform/TextFile.h"
#include "support/TemporaryFolder.h"

namespace moxtrell {
namespace {

std::string Dir() {
  static const test::TemporaryFolder dir("textfile");
  return dir.path();
}

std::string RawBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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
  std::ofstream(path, std::ios::binary) << "a\rb\r\n\r";
  TextFile reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.Read(), "a\rb\n\r");
  const std::string empty = Dir() + "/empty.txt";
  std::ofstream(empty, std::ios::binary).close();
  TextFile empty_reader;
  ASSERT_TRUE(empty_reader.Open(empty));
  EXPECT_EQ(empty_reader.Read(), "");
}

TEST(TextFile, MissingReadOnlyAndDirectoryPathsDoNotOpen) {
  const std::string read_only = Dir() + "/ro.txt";
  std::ofstream(read_only) << "x";
  chmod(read_only.c_str(), 0444);
  for (const std::string& path : {Dir() + "/missing.txt", read_only, Dir()}) {
    TextFile file;
    EXPECT_FALSE(file.Open(path)) << path;
  }
  TextFile file;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(file.Save(Dir() + "/no/such/dir.txt", "x"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "! Could not save to location '" + Dir() + "/no/such/dir.txt'\n");
}

}  // namespace
}  // namespace moxtrell
