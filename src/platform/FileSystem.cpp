// Directory queries on POSIX: stat, mkdir and a directory stream.
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace moxtrell {

bool DirectoryExistsAt(const std::string& full_path) {
  struct stat info {};
  return stat(full_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateDirectoryAt(const std::string& full_path) {
  return mkdir(full_path.c_str(), 0777) == 0;
}

std::vector<std::string> FileNamesIn(const std::string& full_path) {
  std::vector<std::string> names;
  DIR* directory = opendir(full_path.c_str());
  if (directory == nullptr) {
    return names;
  }
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') {
      continue;
    }
    // Links are followed, as a listing of the directory would show them; a dangling link is
    // still an entry that is not a directory.
    if (DirectoryExistsAt(full_path + "/" + name)) {
      continue;
    }
    names.push_back(name);
  }
  closedir(directory);
  // std::string compares as unsigned bytes, so this is byte order whatever the locale.
  std::sort(names.begin(), names.end());
  return names;
}

bool ReadOnlyAt(const std::string& full_path) {
  struct stat info {};
  return stat(full_path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string WriteRefusalAt(const std::string& full_path) {
  const std::size_t slash = full_path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : full_path.substr(0, slash);
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) {
    // ENOTDIR: some part of the way is a file.
    return errno == ENOTDIR ? "a file stands where its folder should be" : "its folder does not exist";
  }
  if (!S_ISDIR(info.st_mode)) {
    return "a file stands where its folder should be";
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return "there is no permission to write in its folder";
  }
  if (stat(full_path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      return "a folder of that name is in the way";
    }
    if (ReadOnlyAt(full_path)) {
      return "it is read-only";
    }
  }
  return "";
}

bool MoveFileOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveFileAt(const std::string& full_path) { unlink(full_path.c_str()); }

std::string AsidePath(const std::string& full_path) { return full_path + ".saving"; }

namespace {

bool Refuse(std::string* why, const char* what) {
  *why = std::string(what) + " (" + std::strerror(errno) + ")";
  return false;
}

bool WriteAll(int descriptor, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

bool ReplaceFileWith(const std::string& full_path, const std::string& bytes, std::string* why) {
  const std::string aside = AsidePath(full_path);
  // A new file of its own: whatever an earlier save left under that name (a file, a pipe) is
  // neither written through nor waited on.
  unlink(aside.c_str());
  struct stat info {};
  const mode_t mode = stat(full_path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0666;
  const int descriptor = open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (descriptor < 0) {
    return Refuse(why, "the file beside it cannot be made");
  }
  if (!WriteAll(descriptor, bytes)) {
    Refuse(why, "not every byte could be written");
  } else if (fsync(descriptor) != 0) {
    Refuse(why, "the bytes could not be flushed to the disk");
  } else {
    why->clear();
  }
  if (close(descriptor) != 0 && why->empty()) {
    Refuse(why, "the file could not be closed");
  }
  if (why->empty() && !MoveFileOver(aside, full_path)) {
    Refuse(why, "the new file could not be put in place of the old one");
  }
  if (!why->empty()) {
    unlink(aside.c_str());
    return false;
  }
  return true;
}

}  // namespace moxtrell
