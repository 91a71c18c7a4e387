// The script object "IO": reading, writing and listing files of the game directory.
#include "content/IOManager.h"

#include "core/Log.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptArguments.h"

namespace moxtrell {

void IOManager::RegisterFunctions(v8::Local<v8::Object>& object) {
  // The rows go onto a plain object, not a prototype; every function reaches the manager through
  // Instance().
  static const JSFunctionRegister rows[] = {
      {"read", JSRead},
      {"exists", JSExists},
      {"write", JSWrite},
      {"directoryExists", JSDirectoryExists},
      {"createDirectory", JSCreateDirectory},
      {"filesInDirectory", JSFilesInDirectory},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, object);
}

void IOManager::JSRead(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  std::string path;
  std::string text;
  // The steps run in order and stop at the first failure: the path text, then AcceptedPath, then
  // Read; if any step fails, no value is set and the script gets undefined.
  if (TextArgument(wrapper, path, "Unspecified path while trying to read a file") && AcceptedPath(wrapper, path) &&
      Instance()->Read(path, text)) {
    wrapper.ReturnValue(text);
  }
}

void IOManager::JSExists(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  std::string path;
  if (TextArgument(wrapper, path, "Unspecified path while trying to check if a file exists")) {
    // A missing path returns nothing, while a refused path returns false without calling Exists.
    wrapper.ReturnBoolean(AcceptedPath(wrapper, path) && Instance()->Exists(path));
  }
}

void IOManager::JSWrite(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Both the path and the contents must be strings.
  if (!wrapper.Check("SS")) {
    return;
  }
  const std::string path = wrapper.GetValue<std::string>(0, "undefined");
  if (!AcceptedPath(wrapper, path)) {
    return;
  }
  // The outcome is only logged; the script gets no return value either way.
  if (Instance()->Write(path, wrapper.GetValue<std::string>(1, "undefined"))) {
    Log(LogSeverity::Info, "Saved '" + path + "'");
  } else {
    Log(LogSeverity::Error, "Could not write to location '" + path + "'");
  }
}

void IOManager::JSDirectoryExists(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  std::string path;
  // Unlike read and exists, TextArgument is given no message here.
  if (TextArgument(wrapper, path)) {
    wrapper.ReturnBoolean(AcceptedPath(wrapper, path) && Instance()->DirectoryExists(path));
  }
}

void IOManager::JSCreateDirectory(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  std::string path;
  // Unlike the other functions, only PathArgument is called here; nothing is returned.
  if (PathArgument(wrapper, path)) {
    Instance()->CreateDirectory(path);
  }
}

void IOManager::JSFilesInDirectory(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  std::string path;
  if (!TextArgument(wrapper, path)) {
    return;
  }
  const std::vector<std::string> files =
      AcceptedPath(wrapper, path) ? Instance()->FilesInDirectory(path) : std::vector<std::string>();
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Local<v8::Context> ctx = state->context();
  v8::Local<v8::Array> list = JSWrapper::CreateArray();
  for (uint32_t i = 0; i < files.size(); ++i) {
    // Check() on the Maybe returned by Set ends the process if the store fails.
    list->Set(ctx, i, state->NewString(files[i])).Check();
  }
  wrapper.ReturnValue(list);
}

}  // namespace moxtrell
