// Whole-file text reads and saves with the line-end translation of a Windows text stream.
#include "platform/TextFile.h"

#include "core/Log.h"
#include "files/RegularFile.h"
#include "files/SaveBeneath.h"

namespace moxtrell {

bool Win32TextFile::Open(const std::string& path) {
  path_ = path;
  // Opened for reading alone, so a read-only game (a packaged one, a read-only mount) is read
  // like any other; only a regular file opens.
  if (FileKindAt(path) != FileKind::Regular) {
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
  std::string raw;
  if (!ReadRegularFile(path_, &raw)) {
    return "";
  }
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

namespace {

bool Refused(const std::string& path, const std::string& why) {
  Log(LogSeverity::Error, "Could not save '" + path + "': " + why + ", nothing was changed");
  Log(LogSeverity::Error, "Could not save to location '" + path + "'");
  return false;
}

}  // namespace

bool Win32TextFile::Save(const std::string& path, const std::string& text) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  std::string why;
  return WriteInside(folder, path.substr(slash + 1), text, &why) || Refused(path, why);
}

bool Win32TextFile::SaveInside(const std::string& root, const std::string& relative, const std::string& text) {
  std::string why;
  return WriteInside(root, relative, text, &why) || Refused(root + "/" + relative, why);
}

bool Win32TextFile::WriteInside(const std::string& root, const std::string& relative, const std::string& text,
                                std::string* why) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') {
      out += '\r';
    }
    out += c;
  }
  // Written beside the file and moved over it once whole, so a save that fails part way keeps
  // the save before it.
  return SaveFileBeneath(root, relative, out, why);
}

}  // namespace moxtrell
