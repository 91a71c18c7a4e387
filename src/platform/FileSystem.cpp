// Directory queries on POSIX: stat and a directory stream.
#include "platform/FileSystem.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include "files/SaveBeneath.h"

namespace moxtrell {

bool DirectoryExistsAt(const std::string& full_path) {
  struct stat info {};
  return stat(full_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> FileNamesIn(const std::string& full_path) {
  std::vector<std::string> names;
  DIR* directory = opendir(full_path.c_str());
  if (directory == nullptr) {
    return names;
  }
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.' || IsAsideName(name)) {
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

}  // namespace moxtrell
