// Plain file access inside the game directory, for scripts ("IO") and the render device.
#pragma once

#include <string>
#include <vector>

#include <v8.h>

#include "js/JSObject.h"

namespace moxtrell {

// Every path is relative to the game directory and joined to it with "/", unnormalised; a
// path whose ".." parts climb out of the game directory is refused with an error.
// Files and folders are written and made beneath the game directory only: a link on the way
// that leads out of it is refused with its reason (a link that stays inside is followed).
// Reads follow links wherever they lead. A name that ends in ".saving" is a save that was
// stopped before it was whole: it is neither found, listed nor written by a script.
class IOManager : public JSObject {
 public:
  static IOManager* Instance();

  // Logs why when the directory cannot be made ("Could not create directory '<path>': ...").
  void CreateDirectory(const std::string& path);
  // The same without a line: false with *why.
  bool MakeDirectory(const std::string& path, std::string* why);
  bool DirectoryExists(const std::string& path);
  // The file exists, is no directory and can be read (the text-file open rule).
  bool Exists(const std::string& path);
  // path + "/" + name of every entry that is no directory and does not begin with ".",
  // in byte order of the names; empty when the directory cannot be listed.
  std::vector<std::string> FilesInDirectory(const std::string& path);
  bool Read(const std::string& path, std::string& text);
  bool Write(const std::string& path, const std::string& text);
  // Write without a line in the log: false with *why.
  bool Save(const std::string& path, const std::string& text, std::string* why);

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
