// Reading, writing and listing files of the game directory, and the script object "IO".
#include "content/IOManager.h"

#include "core/GameDirectory.h"
#include "core/Log.h"
#include "core/SharedPtr.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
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
  if (!GameDirectory::StaysInside(path) || !file.Open(FullPath(path))) {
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

// Script functions.

void IOManager::RegisterFunctions(v8::Local<v8::Object>& object) {
  static const JSFunctionRegister rows[] = {
      {"read", JSRead},
      {"exists", JSExists},
      {"write", JSWrite},
      {"directoryExists", JSDirectoryExists},
      {"createDirectory", JSCreateDirectory},
      {"filesInDirectory", JSFilesInDirectory},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, 6, object);
}

void IOManager::JSRead(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (!wrapper.Check("S")) {
    Log(LogSeverity::Error, "Unspecified path while trying to read a file");
    return;
  }
  std::string text;
  if (Instance()->Read(wrapper.GetValue<std::string>(0, "undefined"), text)) {
    wrapper.ReturnValue(text);
  }
}

void IOManager::JSExists(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (!wrapper.Check("S")) {
    Log(LogSeverity::Error, "Unspecified path while trying to check if a file exists");
    return;
  }
  wrapper.ReturnBoolean(Instance()->Exists(wrapper.GetValue<std::string>(0, "undefined")));
}

void IOManager::JSWrite(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (!wrapper.Check("SS")) {
    return;
  }
  const std::string path = wrapper.GetValue<std::string>(0, "undefined");
  if (Instance()->Write(path, wrapper.GetValue<std::string>(1, "undefined"))) {
    Log(LogSeverity::Info, "Saved '" + path + "'");
  } else {
    Log(LogSeverity::Error, "Could not write to location '" + path + "'");
  }
}

void IOManager::JSDirectoryExists(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (!wrapper.Check("S")) {
    return;
  }
  wrapper.ReturnBoolean(
      Instance()->DirectoryExists(wrapper.GetValue<std::string>(0, "undefined")));
}

void IOManager::JSCreateDirectory(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (!wrapper.Check("S")) {
    return;
  }
  Instance()->CreateDirectory(wrapper.GetValue<std::string>(0, "undefined"));
}

void IOManager::JSFilesInDirectory(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (!wrapper.Check("S")) {
    return;
  }
  const std::vector<std::string> files =
      Instance()->FilesInDirectory(wrapper.GetValue<std::string>(0, "undefined"));
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Local<v8::Context> ctx = state->context();
  v8::Local<v8::Array> list = JSWrapper::CreateArray();
  for (uint32_t i = 0; i < files.size(); ++i) {
    list->Set(ctx, i, state->NewString(files[i])).Check();
  }
  wrapper.ReturnValue(list);
}

}  // namespace moxtrell
