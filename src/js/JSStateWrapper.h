// The engine's one V8 instance: platform, isolate, context, script files, exceptions and traces.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include <v8.h>
#include <libplatform/libplatform.h>

#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "js/JSObject.h"

namespace moxtrell {

class JSStateWrapper {
 public:
  static JSStateWrapper* Instance();

  JSStateWrapper() = default;
  ~JSStateWrapper() = default;

  v8::Isolate* isolate() const { return isolate_; }
  bool initialised() const { return initialised_; }

  void Initialise();
  static void set_ready();
  static bool ready();
  // False before Initialise and after Destroy: nothing may touch V8 then.
  static bool alive();

  // How running a script's source ended. Redeclared: it declares a top-level name that a
  // script run before holds, which V8 refuses before running any of it.
  enum class RunResult { Ran, DidNotCompile, Threw, Redeclared };

  // A reload whose new text does not compile says after its error that the game goes on with
  // what the file defined before. A reload of a file that cannot be opened runs nothing either.
  RunResult CompileAndRun(const std::string& path, const bool& reloading);
  // Told of every script file run for the first time (the content manager then watches it);
  // set with the globals, since the content manager sits above the script state.
  using ScriptFileHook = void (*)(const std::string& path);
  void set_script_file_hook(ScriptFileHook hook) { script_file_hook_ = hook; }
  RunResult CompileRuntime(const std::string& source, const std::string& name);
  // The source line, a caret under the place and the stack text; when the stack text does not
  // name the place (a syntax error, a thrown string), the script's name, line and column follow.
  bool GetException(v8::TryCatch* try_catch, std::string* out);
  std::string StackTrace(const int& frames);
  // The innermost script frame's file and line ("main.js:12"); empty outside script code.
  std::string ScriptPlace();

  // Runs one native script function. While a game is edited live, a fatal assertion inside it
  // ends only this call: the script gets it as a thrown error (the engine's message and place).
  // What the call had changed by then, its object puts back on the way out (a text lays its
  // old text out again).
  static void RunScriptCall(v8::FunctionCallback callback, const v8::FunctionCallbackInfo<v8::Value>& args);
  template <v8::FunctionCallback callback>
  static void Guarded(const v8::FunctionCallbackInfo<v8::Value>& args) {
    RunScriptCall(callback, args);
  }
  // The name a native function was registered under, for the messages about its calls.
  static std::string FunctionName(const v8::FunctionCallbackInfo<v8::Value>& args);

  v8::Local<v8::Context> context();
  v8::Local<v8::Object> Global();
  void RegisterGlobal(const std::string& name, const v8::Local<v8::Value>& value);
  void SetProperty(v8::Local<v8::Object> object, const std::string& name,
                   const v8::Local<v8::Value>& value);
  void CollectGarbage();
  void Destroy();

  // Lets V8 run idle-time collection and the tasks it posted (second-pass weak callbacks).
  void IdleNotification(const double& milliseconds);
  // A full collection now; weak callbacks delete the engine objects of collected script objects.
  void LowMemoryNotification();

  // What Initialise registers, handed down before it by the floors that hold it: first the
  // state's own global functions, then every global object and constructor in their fixed
  // order. A registration not handed down registers nothing.
  using Registration = void (*)(JSStateWrapper& state);
  struct Globals {
    Registration functions = nullptr;
    Registration objects = nullptr;
  };
  void set_globals(const Globals& globals) { globals_ = globals; }
  // "require" and "assert", defined beside their script functions, for Globals::functions.
  static void DefineRequireAndAssert(JSStateWrapper& state);

  // Registration, run by Initialise in this order from what set_globals handed down.
  void RegisterGlobalFunctions();
  void RegisterAll();
  template <typename T>
  void RegisterSingleton(const std::string& name);
  template <typename T>
  void RegisterConstructor(const std::string& name);
  void RegisterFunctions(const JSFunctionRegister* rows, const int& count,
                         v8::Local<v8::Object>& object);
  void RegisterFunctions(const JSFunctionRegister* rows, const int& count,
                         v8::Local<v8::ObjectTemplate>& prototype);
  // A class's table of script functions, on its singleton object or its prototype.
  template <size_t N, typename Target>
  void RegisterFunctions(const JSFunctionRegister (&rows)[N], Target& target) {
    RegisterFunctions(rows, static_cast<int>(N), target);
  }

  // The key under which a script object keeps its engine object.
  v8::Local<v8::Private> PointerKey();
  // Engine objects that scripts constructed and V8 has not yet collected.
  size_t script_object_count() const { return script_objects_.size(); }

  v8::Local<v8::String> NewString(const std::string& text);
  static std::string ToText(v8::Isolate* isolate, v8::Local<v8::Value> value);
  // A script string as UTF-8. A lone surrogate becomes one U+FFFD: V8's own UTF-8 writes it as
  // three bytes that no UTF-8 reader takes for one character.
  static std::string Utf8(v8::Isolate* isolate, v8::Local<v8::String> text);

 private:
  template <typename T>
  static void New(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void WeakCallback(const v8::WeakCallbackInfo<JSObject>& data);
  static void SecondPassCallback(const v8::WeakCallbackInfo<JSObject>& data);
  static void ToStringCallback(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSRequire(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSAssert(const v8::FunctionCallbackInfo<v8::Value>& args);
  static std::string LogStackTrace();
  static std::string LogScriptPlace();
  static void CallRegistered(const v8::FunctionCallbackInfo<v8::Value>& args);

  void AdoptScriptObject(JSObject* object, const v8::FunctionCallbackInfo<v8::Value>& args);
  void ReleaseScriptObject(JSObject* object);
  void DestroyRemainingScriptObjects();

  v8::Isolate* isolate_ = nullptr;
  v8::Persistent<v8::Context> context_;
  v8::Persistent<v8::ObjectTemplate> global_;
  std::unique_ptr<v8::Platform> platform_;
  v8::ArrayBuffer::Allocator* array_buffer_allocator_ = nullptr;
  v8::Persistent<v8::Private> pointer_key_;
  bool initialised_ = false;
  std::map<std::string, bool> required_;
  // Names whose file is running right now: a require cycle stops here instead of recursing.
  std::set<std::string> requiring_;
  std::unordered_set<JSObject*> script_objects_;
  ScriptFileHook script_file_hook_ = nullptr;
  Globals globals_;
  // The rows of every registered function table, where the functions' data points; a deque
  // never moves what it holds.
  std::deque<JSFunctionRegister> registered_;
};

template <typename T>
void JSStateWrapper::RegisterSingleton(const std::string& name) {
  v8::HandleScope scope(isolate_);
  v8::Local<v8::Context> ctx = context();
  v8::Local<v8::Object> object = v8::Object::New(isolate_);
  T::RegisterFunctions(object);
  v8::Local<v8::Function> to_string =
      v8::Function::New(ctx, ToStringCallback, NewString(name)).ToLocalChecked();
  object->Set(ctx, NewString("toString"), to_string).Check();
  RegisterGlobal(name, object);
}

template <typename T>
void JSStateWrapper::RegisterConstructor(const std::string& name) {
  v8::HandleScope scope(isolate_);
  v8::Local<v8::Context> ctx = context();
  v8::Local<v8::FunctionTemplate> tmpl =
      v8::FunctionTemplate::New(isolate_, Guarded<New<T>>, NewString(name));
  // The field holds the engine object for the script functions' receiver checks.
  tmpl->InstanceTemplate()->SetInternalFieldCount(1);
  v8::Local<v8::ObjectTemplate> prototype = tmpl->PrototypeTemplate();
  T::RegisterFunctions(prototype);
  prototype->Set(NewString("toString"),
                 v8::FunctionTemplate::New(isolate_, ToStringCallback, NewString(name)));
  tmpl->SetClassName(NewString(name));
  RegisterGlobal(name, tmpl->GetFunction(ctx).ToLocalChecked());
}

template <typename T>
void JSStateWrapper::New(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSStateWrapper* state = Instance();
  if (!args.IsConstructCall()) {
    // Without new the receiver is the global object (or whatever the caller chose): an
    // engine object attached there would never be collected.
    Log(LogSeverity::Error, "(" + ToText(state->isolate_, args.Data()) +
                                ") The constructor must be called with 'new'");
    return;
  }
  T* object = AllocatedMemory::Construct<T>(args);
  state->AdoptScriptObject(object, args);
}

}  // namespace moxtrell
