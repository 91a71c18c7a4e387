// Reading, writing and listing files of the game directory.
#include "content/IOManager.h"

#include "core/GameDirectory.h"
#include "core/Log.h"
#include "core/SharedPtr.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

namespace moxtrell {

IOManager* IOManager::Instance() {
  static SharedPtr<IOManager> instance(AllocatedMemory::Construct<IOManager>());
  return instance.get();
}

std::string IOManager::FullPath(const std::string& path) {
  return GameDirectory::Path(path);
}

bool IOManager::StaysInside(const std::string& path) {
  // Resolved by the text alone: "a/../b" is inside, "a/../../b" is not.
  int depth = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) {
        Log(LogSeverity::Error,
            "The path '" + path + "' leads outside the game directory, refusing it");
        return false;
      }
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

void IOManager::CreateDirectory(const std::string& path) {
  if (!StaysInside(path)) {
    return;
  }
  if (DirectoryExists(path)) {
    Log(LogSeverity::Warning,
        "Attempted to create directory '" + path + "', but it already exists");
    return;
  }
  CreateDirectoryAt(FullPath(path));
}

bool IOManager::DirectoryExists(const std::string& path) {
  return StaysInside(path) && DirectoryExistsAt(FullPath(path));
}

bool IOManager::Exists(const std::string& path) {
  TextFile file;
  return StaysInside(path) && file.Open(FullPath(path));
}

std::vector<std::string> IOManager::FilesInDirectory(const std::string& path) {
  if (!StaysInside(path)) {
    return {};
  }
  std::vector<std::string> files = FileNamesIn(FullPath(path));
  for (std::string& name : files) {
    name = path + "/" + name;
  }
  return files;
}

bool IOManager::Read(const std::string& path, std::string& text) {
  TextFile file;
  if (!StaysInside(path) || !file.Open(FullPath(path))) {
    Log(LogSeverity::Error, "Could not open file '" + path + "'");
    return false;
  }
  text = file.Read();
  return true;
}

bool IOManager::Write(const std::string& path, const std::string& text) {
  TextFile file;
  return StaysInside(path) && file.Save(FullPath(path), text);
}

}  // namespace moxtrell
