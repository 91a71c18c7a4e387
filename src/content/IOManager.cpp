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

void IOManager::CreateDirectory(const std::string& path) {
  if (!GameDirectory::StaysInside(path)) {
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
  return GameDirectory::StaysInside(path) && DirectoryExistsAt(FullPath(path));
}

bool IOManager::Exists(const std::string& path) {
  TextFile file;
  return GameDirectory::StaysInside(path) && file.Open(FullPath(path));
}

std::vector<std::string> IOManager::FilesInDirectory(const std::string& path) {
  if (!GameDirectory::StaysInside(path)) {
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
  if (!GameDirectory::Readable(path) || !file.Open(FullPath(path))) {
    Log(LogSeverity::Error, "Could not open file '" + path + "'");
    return false;
  }
  text = file.Read();
  return true;
}

bool IOManager::Write(const std::string& path, const std::string& text) {
  TextFile file;
  return GameDirectory::StaysInside(path) && file.Save(FullPath(path), text);
}

}  // namespace moxtrell
