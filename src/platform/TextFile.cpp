// Whole-file text reads and saves with the line-end translation of a Windows text stream.
#include "platform/TextFile.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "core/Log.h"
#include "platform/FileSystem.h"

namespace moxtrell {

namespace {

// A file opens only when it exists, is a regular file, and may be written: the same test as
// opening it for reading and writing.
bool OpenForReadWrite(const std::string& path, std::fstream& stream) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return false;
  }
  // Tested on the mode bits, so a read-only file stays unopenable even for root.
  if (ReadOnlyAt(path)) {
    return false;
  }
  stream.open(path, std::ios::in | std::ios::out | std::ios::binary);
  return stream.good();
}

}  // namespace

bool Win32TextFile::Open(const std::string& path) {
  path_ = path;
  std::fstream stream;
  if (!OpenForReadWrite(path, stream)) {
    return false;
  }
  opened_ = true;
  return true;
}

std::string Win32TextFile::Read() {
  if (!opened_) {
    Assert("File was not succesfully opened initially, aborting! (" + path_ + ")",
           "Win32TextFile::Read", __LINE__);
  }
  std::fstream stream;
  if (!OpenForReadWrite(path_, stream)) {
    return "";
  }
  const std::string raw((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  std::string text;
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
      continue;
    }
    text += raw[i];
  }
  return text;
}

bool Win32TextFile::Save(const std::string& path, const std::string& text) {
  std::ofstream stream;
  // A read-only file is refused by its mode bits, as the open refuses it.
  if (!ReadOnlyAt(path)) {
    stream.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  }
  if (!stream.is_open() || !stream.good()) {
    Log(LogSeverity::Error, "Could not save to location '" + path + "'");
    return false;
  }
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') {
      out += '\r';
    }
    out += c;
  }
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  stream.close();
  return true;
}

}  // namespace moxtrell
