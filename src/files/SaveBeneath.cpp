// Saves and folders beneath a root folder on Linux: openat2 with RESOLVE_BENEATH where the
// kernel has it, else (and to name the link that leads out) a walk of one folder at a time
// with O_NOFOLLOW, every later step made relative to the folder descriptor reached.
#include "files/SaveBeneath.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

#include "files/RegularFile.h"

namespace moxtrell {

namespace {

bool g_kernel_resolution = true;

// As many links as the kernel follows on one path before it gives up with ELOOP.
constexpr int kMostLinks = 40;
constexpr const char* kAsideEnding = ".saving";
constexpr int kAsideNames = 10;

// A descriptor that is closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// A folder opened beneath the root, and the name of the last part of the path in it.
struct Place {
  Descriptor folder;
  std::string name;
};

std::string WithError(const std::string& what, int error) { return what + " (" + std::strerror(error) + ")"; }

// Why a folder on the way cannot be used.
std::string FolderRefusal(int error) {
  switch (error) {
    case ENOENT:
      return "its folder does not exist";
    case ENOTDIR:
      return "a file stands where its folder should be";
    case EACCES:
      return WithError("there is no permission to enter its folder", error);
    case ELOOP:
      return WithError("the links on its way lead round in a circle", error);
    default:
      return WithError("its folder cannot be opened", error);
  }
}

// Why nothing can be made in the folder.
std::string MakeRefusal(int error, const char* otherwise) {
  if (error == EACCES || error == EPERM || error == EROFS) {
    return WithError("there is no permission to write in its folder", error);
  }
  return WithError(otherwise, error);
}

std::string OutsideRefusal(const std::string& link) {
  return link.empty() ? "it leads outside the game directory"
                      : "the link '" + link + "' leads outside the game directory";
}

// The parts of a path that name something: empty parts and "." go.
std::deque<std::string> PartsOf(const std::string& path) {
  std::deque<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

std::string Shown(const std::vector<std::string>& folders, const std::string& last) {
  std::string shown;
  for (const std::string& folder : folders) shown += folder + "/";
  return shown + last;
}

bool ReadLinkAt(int folder, const std::string& name, std::string* target) {
  std::string text(PATH_MAX, '\0');
  const ssize_t size = readlinkat(folder, name.c_str(), text.data(), text.size());
  if (size < 0) return false;
  if (static_cast<std::size_t>(size) >= text.size()) {
    errno = ENAMETOOLONG;
    return false;
  }
  text.resize(static_cast<std::size_t>(size));
  *target = text;
  return true;
}

// The part of an absolute link's text below the root, when the text names a place inside it.
bool InsideRoot(const std::string& root, const std::string& target, std::string* below) {
  char real[PATH_MAX];
  if (realpath(root.c_str(), real) == nullptr) return false;
  std::string top = real;
  if (top == "/") {
    *below = target;
    return true;
  }
  if (target.compare(0, top.size(), top) != 0 || (target.size() > top.size() && target[top.size()] != '/')) {
    return false;
  }
  *below = target.substr(top.size());
  return true;
}

// One folder at a time from the root, every part opened with O_NOFOLLOW; a link's text is put
// in the place of the link and walked the same way, so ".." after a link means what the kernel
// makes it mean, and no step leaves the root. A link in the last part is followed too.
bool WalkBeneath(int root_fd, const std::string& root, const std::string& relative, Place* place,
                 std::string* why) {
  std::vector<Descriptor> folders;
  folders.emplace_back(fcntl(root_fd, F_DUPFD_CLOEXEC, 0));
  if (folders.back().get() < 0) {
    *why = FolderRefusal(errno);
    return false;
  }
  std::vector<std::string> names;
  std::deque<std::string> todo = PartsOf(relative);
  std::string link;
  int links = 0;
  if (todo.empty()) {
    *why = "a folder of that name is in the way";
    return false;
  }
  while (!todo.empty()) {
    const std::string part = todo.front();
    todo.pop_front();
    const bool last = todo.empty();
    if (part == "..") {
      if (folders.size() == 1) {
        *why = OutsideRefusal(link);
        return false;
      }
      folders.pop_back();
      names.pop_back();
      if (last) {
        *why = "a folder of that name is in the way";
        return false;
      }
      continue;
    }
    const int at = folders.back().get();
    struct stat info {};
    const bool found = fstatat(at, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (!found && (errno != ENOENT || !last)) {
      *why = FolderRefusal(errno);
      return false;
    }
    if (found && S_ISLNK(info.st_mode)) {
      std::string target;
      if (++links > kMostLinks) {
        *why = FolderRefusal(ELOOP);
        return false;
      }
      if (!ReadLinkAt(at, part, &target)) {
        *why = FolderRefusal(errno);
        return false;
      }
      link = Shown(names, part);
      if (!target.empty() && target[0] == '/') {
        std::string below;
        if (!InsideRoot(root, target, &below)) {
          *why = OutsideRefusal(link);
          return false;
        }
        folders.resize(1);
        names.clear();
        target = below;
      }
      const std::deque<std::string> more = PartsOf(target);
      todo.insert(todo.begin(), more.begin(), more.end());
      if (todo.empty()) {
        *why = "a folder of that name is in the way";
        return false;
      }
      continue;
    }
    if (last) {
      place->folder = std::move(folders.back());
      place->name = part;
      return true;
    }
    // Opened without following: a link put in its place since the look above is refused.
    Descriptor next(openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) {
      *why = FolderRefusal(errno == ELOOP ? ENOTDIR : errno);
      return false;
    }
    folders.push_back(std::move(next));
    names.push_back(part);
  }
  return false;
}

// The kernel's resolution of the folder part; *walk asks for the walk instead: a kernel
// without openat2, a link that leads out (the walk names it) or that stays in by an absolute
// path (RESOLVE_BENEATH refuses every absolute link), and a link in the last part.
bool KernelBeneath(int root_fd, const std::string& relative, Place* place, std::string* why, bool* walk) {
  *walk = true;
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
  std::deque<std::string> parts = PartsOf(relative);
  if (parts.empty() || parts.back() == "..") return false;
  const std::string last = parts.back();
  parts.pop_back();
  std::string folder_path = ".";
  for (const std::string& part : parts) folder_path += "/" + part;
  struct open_how how {};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const long fd = syscall(SYS_openat2, root_fd, folder_path.c_str(), &how, sizeof(how));
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR || errno == EACCES) {
      *walk = false;
      *why = FolderRefusal(errno);
    }
    return false;
  }
  Descriptor folder(static_cast<int>(fd));
  struct stat info {};
  if (fstatat(folder.get(), last.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) return false;
  *walk = false;
  place->folder = std::move(folder);
  place->name = last;
  return true;
#else
  (void)root_fd;
  (void)relative;
  (void)place;
  (void)why;
  return false;
#endif
}

bool Resolve(const std::string& root, const std::string& relative, Place* place, std::string* why) {
  // The game directory itself may be a link: it is the root, wherever it leads.
  const std::string top = root.empty() ? "/" : root;
  Descriptor root_fd(open(top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (root_fd.get() < 0) {
    *why = FolderRefusal(errno);
    return false;
  }
  bool walk = true;
  if (g_kernel_resolution && KernelBeneath(root_fd.get(), relative, place, why, &walk)) return true;
  return walk && WalkBeneath(root_fd.get(), top, relative, place, why);
}

}  // namespace

SaveBeneath::~SaveBeneath() { Drop(); }

void SaveBeneath::Drop() {
  if (file_ >= 0) close(file_);
  if (folder_ >= 0 && !aside_.empty()) unlinkat(folder_, aside_.c_str(), 0);
  if (folder_ >= 0) close(folder_);
  file_ = -1;
  folder_ = -1;
  name_.clear();
  aside_.clear();
}

bool SaveBeneath::Begin(const std::string& root, const std::string& relative, std::string* why) {
  Drop();
  Place place;
  if (!Resolve(root, relative, &place, why)) return false;
  const int folder = place.folder.get();
  mode_t mode = 0666;
  struct stat info {};
  if (fstatat(folder, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(info.st_mode)) {
      *why = "a folder of that name is in the way";
      return false;
    }
    if (!S_ISREG(info.st_mode)) {
      *why = std::string("it is ") + kNotAFile;
      return false;
    }
    // Refused by its mode bits, as a Windows file's read-only attribute refuses it, even when
    // the process could write it all the same (root can).
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      *why = "it is read-only";
      return false;
    }
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    *why = FolderRefusal(errno);
    return false;
  }
  for (const std::string& aside : AsideNames(place.name)) {
    // A file of its own: whatever an earlier save left under the name (a file, a link that
    // leads anywhere, a pipe) goes first, and is neither written through nor waited on.
    if (unlinkat(folder, aside.c_str(), 0) != 0 && errno != ENOENT && errno != EISDIR) {
      *why = MakeRefusal(errno, "what an earlier save left beside it cannot be removed");
      return false;
    }
    const int file = openat(folder, aside.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (file >= 0) {
      folder_ = place.folder.Release();
      file_ = file;
      name_ = place.name;
      aside_ = aside;
      return true;
    }
    // A folder of that name: the next name.
    if (errno != EEXIST) {
      *why = MakeRefusal(errno, "the file beside it cannot be made");
      return false;
    }
  }
  *why = "every name it could be written under beside it is taken by a folder";
  return false;
}

bool SaveBeneath::Write(const std::string& bytes, std::string* why) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(file_, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      *why = WithError("not every byte could be written", wrote < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

bool SaveBeneath::Finish(std::string* why) {
  if (fsync(file_) != 0) {
    *why = WithError("the bytes could not be flushed to the disk", errno);
    return false;
  }
  const int file = file_;
  file_ = -1;
  if (close(file) != 0) {
    *why = WithError("the file could not be closed", errno);
    return false;
  }
  return true;
}

bool SaveBeneath::Commit(std::string* why) {
  if (renameat(folder_, aside_.c_str(), folder_, name_.c_str()) != 0) {
    *why = WithError("the new file could not be put in place of the old one", errno);
    return false;
  }
  aside_.clear();
  Drop();
  return true;
}

bool SaveFileBeneath(const std::string& root, const std::string& relative, const std::string& bytes,
                     std::string* why) {
  SaveBeneath save;
  return save.Begin(root, relative, why) && save.Write(bytes, why) && save.Finish(why) && save.Commit(why);
}

bool MakeFolderBeneath(const std::string& root, const std::string& relative, std::string* why) {
  Place place;
  if (!Resolve(root, relative, &place, why)) return false;
  if (mkdirat(place.folder.get(), place.name.c_str(), 0777) == 0) return true;
  if (errno == EEXIST) {
    *why = "a file of that name is in the way";
    return false;
  }
  *why = MakeRefusal(errno, "it cannot be made");
  return false;
}

std::vector<std::string> AsideNames(const std::string& name) {
  std::vector<std::string> names = {name + kAsideEnding};
  for (int i = 1; i < kAsideNames; ++i) names.push_back(name + "." + std::to_string(i) + kAsideEnding);
  return names;
}

bool IsAsideName(const std::string& name) {
  const std::size_t ending = std::strlen(kAsideEnding);
  return name.size() > ending && name.compare(name.size() - ending, ending, kAsideEnding) == 0;
}

void UseKernelResolution(bool use) { g_kernel_resolution = use; }

}  // namespace moxtrell
