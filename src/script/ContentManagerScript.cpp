// The script object "ContentManager": loading, unloading and watching files by path.
#include "content/ContentManager.h"

#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptArguments.h"

namespace moxtrell {

void ContentManager::RegisterFunctions(v8::Local<v8::Object>& object) {
  // The static table is built once; each row pairs a script name with its callback.
  static const JSFunctionRegister rows[] = {
      {"load", JSLoad},
      {"unload", JSUnload},
      {"watch", JSWatch},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, object);
}

namespace {

// load and unload: a content type name and a path ("SS").
void ForTypeAndPath(const v8::FunctionCallbackInfo<v8::Value>& args,
                    void (ContentManager::*operation)(const ContentTypes&, const std::string&)) {
  JSWrapper wrapper(args);
  // Both arguments must pass the "SS" check, or nothing is done.
  if (!wrapper.Check("SS")) {
    return;
  }
  const std::string path = wrapper.GetValue<std::string>(1, "undefined");
  // The path is accepted before the type name is converted, so a refused path never reaches the
  // content manager.
  if (!AcceptedPath(wrapper, path)) {
    return;
  }
  (ContentManager::Instance()->*operation)(
      ContentManager::StringToContentType(wrapper.GetValue<std::string>(0, "undefined")), path);
}

}  // namespace

void ContentManager::JSLoad(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // Load and Unload share the argument handling and differ only in the member called.
  ForTypeAndPath(args, &ContentManager::Load);
}

void ContentManager::JSUnload(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ForTypeAndPath(args, &ContentManager::Unload);
}

void ContentManager::JSWatch(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  std::string path;
  // Watch is reached only when PathArgument yields a path; the message given is the one used when
  // no path is specified.
  if (PathArgument(wrapper, path, "No path specified to watch, file will not be added to file watch")) {
    Instance()->Watch(path);
  }
}

}  // namespace moxtrell
