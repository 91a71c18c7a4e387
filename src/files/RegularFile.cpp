// Whole-file reads of regular files on POSIX: opened without waiting, judged by fstat.
#include "files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace moxtrell {

namespace {

FileKind KindOf(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return FileKind::Regular;
  if (S_ISDIR(info.st_mode)) return FileKind::Folder;
  return FileKind::Other;
}

template <typename Bytes>
bool ReadInto(const std::string& path, Bytes* bytes, FileKind* kind) {
  FileKind seen = FileKind::Missing;
  if (kind == nullptr) kind = &seen;
  *kind = FileKind::Missing;
  bytes->clear();
  // O_NONBLOCK: a pipe opens at once, without a writer, and is refused below unread.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    // Anything that will not open is as good as missing; errno still says why.
    const int why = errno;
    *kind = FileKindAt(path) == FileKind::Folder ? FileKind::Folder : FileKind::Missing;
    errno = why;
    return false;
  }
  struct stat info {};
  if (fstat(descriptor, &info) != 0) {
    close(descriptor);
    return false;
  }
  *kind = KindOf(info);
  bool whole = *kind == FileKind::Regular;
  if (whole) {
    // The size is a first guess only: a file that grows meanwhile is read to its end all the same.
    bytes->reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
      const ssize_t got = read(descriptor, chunk, sizeof(chunk));
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got < 0) whole = false;
      if (got <= 0) break;
      bytes->insert(bytes->end(), chunk, chunk + got);
    }
  }
  close(descriptor);
  if (!whole) bytes->clear();
  return whole;
}

}  // namespace

FileKind FileKindAt(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return FileKind::Missing;
  const FileKind kind = KindOf(info);
  if (kind != FileKind::Regular) return kind;
  // Only a regular file is opened to see whether it may be read: a device may act on an open.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return FileKind::Missing;
  close(descriptor);
  return kind;
}

bool ReadRegularFile(const std::string& path, std::string* bytes, FileKind* kind) {
  return ReadInto(path, bytes, kind);
}

bool ReadRegularFile(const std::string& path, std::vector<std::uint8_t>* bytes, FileKind* kind) {
  return ReadInto(path, bytes, kind);
}

bool ClimbsOut(const std::string& relative) {
  int depth = 0;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string part = relative.substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace moxtrell
