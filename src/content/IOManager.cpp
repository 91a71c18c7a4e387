// Reading, writing and listing files of the game directory.
#include "content/IOManager.h"

#include "core/GameDirectory.h"
#include "core/Log.h"
#include "core/SharedPtr.h"
#include "files/SaveBeneath.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

namespace moxtrell {

// The single instance is built through the allocator on the first call and is held by a
// function-local static SharedPtr until static destruction.
IOManager* IOManager::Instance() {
  static SharedPtr<IOManager> instance(AllocatedMemory::Construct<IOManager>());
  return instance.get();
}

std::string IOManager::FullPath(const std::string& path) {
  return GameDirectory::Path(path);
}

// A path outside the game directory returns without any log, while an existing directory only
// warns.
void IOManager::CreateDirectory(const std::string& path) {
  if (!GameDirectory::StaysInside(path)) {
    return;
  }
  if (DirectoryExists(path)) {
    Log(LogSeverity::Warning,
        "Attempted to create directory '" + path + "', but it already exists");
    return;
  }
  std::string why;
  if (!MakeDirectory(path, &why)) {
    Log(LogSeverity::Error, "Could not create directory '" + path + "': " + why);
  }
}

bool IOManager::MakeDirectory(const std::string& path, std::string* why) {
  return MakeFolderBeneath(GameDirectory::Get(), path, why);
}

bool IOManager::DirectoryExists(const std::string& path) {
  return GameDirectory::StaysInside(path) && DirectoryExistsAt(FullPath(path));
}

// A file exists here only if it opens as text; names of saves still in progress report false, so
// half-written saves stay hidden.
bool IOManager::Exists(const std::string& path) {
  TextFile file;
  return GameDirectory::StaysInside(path) && !IsAsideName(path) && file.Open(FullPath(path));
}

// Each name is prefixed with the path as given, so "levels" and "a.json" give "levels/a.json"; a
// path outside gives an empty list, as an empty directory would.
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

// Readable also refuses pipes and devices; that failure and a failed open log the same message,
// and text is left unchanged.
bool IOManager::Read(const std::string& path, std::string& text) {
  TextFile file;
  if (!GameDirectory::Readable(path) || !file.Open(FullPath(path))) {
    Log(LogSeverity::Error, "Could not open file '" + path + "'");
    return false;
  }
  text = file.Read();
  return true;
}

// A path outside the game directory gives false without logging, unlike the refusal of an aside
// name below.
bool IOManager::Write(const std::string& path, const std::string& text) {
  if (!GameDirectory::StaysInside(path)) {
    return false;
  }
  if (IsAsideName(path)) {
    // Such a file would be hidden from exists and filesInDirectory as a save's leftover.
    Log(LogSeverity::Error, "The path '" + path + "' ends in '.saving', the name a save has until it is whole, refusing it");
    return false;
  }
  TextFile file;
  return file.SaveInside(GameDirectory::Get(), path, text);
}

// Unlike Write, the failure reason goes back through why instead of being logged, and the
// aside-name test is not made here.
bool IOManager::Save(const std::string& path, const std::string& text, std::string* why) {
  return TextFile::WriteInside(GameDirectory::Get(), path, text, why);
}

}  // namespace moxtrell
