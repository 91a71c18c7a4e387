// Plain file access inside the game directory, for scripts ("IO") and the render device.
#pragma once

#include <string>
#include <vector>

#include <v8.h>

#include "js/JSObject.h"

namespace moxtrell {

// Every path is relative to the game directory and joined to it with "/", unnormalised; a
// path whose ".." parts climb out of the game directory is refused with an error.
class IOManager : public JSObject {
 public:
  static IOManager* Instance();

  void CreateDirectory(const std::string& path);
  bool DirectoryExists(const std::string& path);
  // The file exists, is no directory and may be written (the text-file open rule).
  bool Exists(const std::string& path);
  // path + "/" + name of every entry that is no directory and does not begin with ".",
  // in byte order of the names; empty when the directory cannot be listed.
  std::vector<std::string> FilesInDirectory(const std::string& path);
  bool Read(const std::string& path, std::string& text);
  bool Write(const std::string& path, const std::string& text);

  static void RegisterFunctions(v8::Local<v8::Object>& object);

 private:
  static std::string FullPath(const std::string& path);

  static void JSRead(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSExists(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSWrite(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSDirectoryExists(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSCreateDirectory(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSFilesInDirectory(const v8::FunctionCallbackInfo<v8::Value>& args);
};

}  // namespace moxtrell
