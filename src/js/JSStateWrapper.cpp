// Start-up and shutdown of V8, script files, exception text and stack traces.
#include "js/JSStateWrapper.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "core/GameDirectory.h"
#include "core/SharedPtr.h"
#include "js/JSFunctionCallback.h"
#include "js/Redeclaration.h"
#include "js/ScriptGuard.h"
#include "platform/TextFile.h"

namespace moxtrell {

namespace {
bool g_ready = false;
bool g_alive = false;
// The thread that runs the scripts: a line logged by a worker (a model's import) has no script
// of its own, and V8 may not be asked from there.
std::thread::id g_script_thread;

bool CanAskScripts(v8::Isolate* isolate) {
  return g_ready && isolate != nullptr && std::this_thread::get_id() == g_script_thread && isolate->InContext();
}
}  // namespace

JSStateWrapper* JSStateWrapper::Instance() {
  static SharedPtr<JSStateWrapper> instance(AllocatedMemory::Construct<JSStateWrapper>());
  return instance.get();
}

void JSStateWrapper::set_ready() {
  g_ready = true;
  g_script_thread = std::this_thread::get_id();
  SetStackTraceSource(&JSStateWrapper::LogStackTrace);
  SetScriptPlaceSource(&JSStateWrapper::LogScriptPlace);
}

bool JSStateWrapper::ready() { return g_ready; }
bool JSStateWrapper::alive() { return g_alive; }

std::string JSStateWrapper::LogStackTrace() {
  JSStateWrapper* state = Instance();
  if (!CanAskScripts(state->isolate_)) {
    return "";
  }
  return state->StackTrace(20);
}

std::string JSStateWrapper::LogScriptPlace() {
  JSStateWrapper* state = Instance();
  if (!CanAskScripts(state->isolate_)) {
    return "";
  }
  return state->ScriptPlace();
}

v8::Local<v8::String> JSStateWrapper::NewString(const std::string& text) {
  return v8::String::NewFromUtf8(isolate_, text.data(), v8::NewStringType::kNormal,
                                 static_cast<int>(text.size()))
      .ToLocalChecked();
}

namespace {

// A thrown value as a reader would want it: plain objects and arrays as their JSON where they
// have one ("[object Object]" says nothing), errors and everything else as their string form.
std::string ThrownValueText(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value->IsObject() && !value->IsFunction() && !value->IsNativeError()) {
    v8::TryCatch try_catch(isolate);
    v8::Local<v8::String> json;
    if (v8::JSON::Stringify(isolate->GetCurrentContext(), value).ToLocal(&json)) {
      return JSStateWrapper::ToText(isolate, json);
    }
  }
  return JSStateWrapper::ToText(isolate, value);
}

}  // namespace

std::string JSStateWrapper::ToText(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value.IsEmpty()) {
    return "";
  }
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::String> text;
  if (!value->ToString(isolate->GetCurrentContext()).ToLocal(&text)) {
    return "";
  }
  return Utf8(isolate, text);
}

std::string JSStateWrapper::Utf8(v8::Isolate* isolate, v8::Local<v8::String> text) {
  if (text.IsEmpty()) {
    return "";
  }
  // A lone surrogate takes three bytes either way, so the length V8 reports holds the
  // replacement characters too.
  std::string out(static_cast<size_t>(text->Utf8Length(isolate)), '\0');
  const int written = text->WriteUtf8(isolate, out.data(), static_cast<int>(out.size()), nullptr,
                                      v8::String::REPLACE_INVALID_UTF8 | v8::String::NO_NULL_TERMINATION);
  out.resize(static_cast<size_t>(std::max(written, 0)));
  return out;
}

void JSStateWrapper::Initialise() {
  v8::V8::InitializeICU();
  // V8's own switches, for a test that wants a small heap or a forced collection.
  if (const char* flags = std::getenv("MOXTRELL_V8_FLAGS")) {
    v8::V8::SetFlagsFromString(flags);
  }
  platform_ = v8::platform::NewDefaultPlatform(0);
  v8::V8::InitializePlatform(platform_.get());
  v8::V8::Initialize();

  v8::Isolate::CreateParams params;
  array_buffer_allocator_ = v8::ArrayBuffer::Allocator::NewDefaultAllocator();
  params.array_buffer_allocator = array_buffer_allocator_;
  isolate_ = v8::Isolate::New(params);
  isolate_->Enter();
  g_alive = true;
  ScriptGuard::Start(isolate_);
  {
    v8::HandleScope scope(isolate_);
    v8::Local<v8::ObjectTemplate> global = v8::ObjectTemplate::New(isolate_);
    global_.Reset(isolate_, global);
    v8::Local<v8::Context> ctx = v8::Context::New(isolate_, nullptr, global);
    context_.Reset(isolate_, ctx);
    ctx->Enter();
    pointer_key_.Reset(isolate_, v8::Private::ForApi(isolate_, NewString("__ptr")));
    RegisterGlobalFunctions();
    RegisterAll();
  }
  initialised_ = true;
  Log(LogSeverity::Success, "Succesfully initialised the JavaScript state");
}

void JSStateWrapper::RegisterGlobalFunctions() {
  if (globals_.functions != nullptr) {
    globals_.functions(*this);
  }
}

void JSStateWrapper::RegisterAll() {
  if (globals_.objects != nullptr) {
    globals_.objects(*this);
  }
}

v8::Local<v8::Context> JSStateWrapper::context() {
  return v8::Local<v8::Context>::New(isolate_, context_);
}

v8::Local<v8::Object> JSStateWrapper::Global() { return context()->Global(); }

v8::Local<v8::Private> JSStateWrapper::PointerKey() {
  return v8::Local<v8::Private>::New(isolate_, pointer_key_);
}

void JSStateWrapper::RegisterGlobal(const std::string& name, const v8::Local<v8::Value>& value) {
  SetProperty(Global(), name, value);
}

void JSStateWrapper::SetProperty(v8::Local<v8::Object> object, const std::string& name,
                                 const v8::Local<v8::Value>& value) {
  object->Set(context(), NewString(name), value).Check();
}

void JSStateWrapper::RegisterFunctions(const JSFunctionRegister* rows, const int& count,
                                       v8::Local<v8::Object>& object) {
  v8::Local<v8::Context> ctx = context();
  for (int i = 0; i < count; ++i) {
    registered_.push_back(rows[i]);
    v8::Local<v8::Function> function =
        v8::Function::New(ctx, CallRegistered, v8::External::New(isolate_, &registered_.back())).ToLocalChecked();
    function->SetName(NewString(rows[i].name));
    object->Set(ctx, NewString(rows[i].name), function).Check();
  }
}

void JSStateWrapper::RegisterFunctions(const JSFunctionRegister* rows, const int& count,
                                       v8::Local<v8::ObjectTemplate>& prototype) {
  for (int i = 0; i < count; ++i) {
    registered_.push_back(rows[i]);
    prototype->Set(NewString(rows[i].name),
                   v8::FunctionTemplate::New(isolate_, CallRegistered, v8::External::New(isolate_, &registered_.back())));
  }
}

void JSStateWrapper::CallRegistered(const v8::FunctionCallbackInfo<v8::Value>& args) {
  const auto* row = static_cast<const JSFunctionRegister*>(args.Data().As<v8::External>()->Value());
  RunScriptCall(row->callback, args);
}

void JSStateWrapper::RunScriptCall(v8::FunctionCallback callback, const v8::FunctionCallbackInfo<v8::Value>& args) {
  ScriptCallScope scope;
  try {
    callback(args);
  } catch (const ScriptCallAssertion& assertion) {
    v8::Isolate* isolate = args.GetIsolate();
    isolate->ThrowException(v8::Exception::Error(Instance()->NewString(assertion.Text())));
  }
}

std::string JSStateWrapper::FunctionName(const v8::FunctionCallbackInfo<v8::Value>& args) {
  v8::Local<v8::Value> data = args.Data();
  if (data.IsEmpty()) {
    return "";
  }
  if (data->IsExternal()) {
    return static_cast<const JSFunctionRegister*>(data.As<v8::External>()->Value())->name;
  }
  // Constructors and the two global functions keep their name itself as their data.
  return data->IsString() ? ToText(args.GetIsolate(), data) : "";
}

void JSStateWrapper::ToStringCallback(const v8::FunctionCallbackInfo<v8::Value>& args) {
  args.GetReturnValue().Set(args.Data());
}

JSStateWrapper::RunResult JSStateWrapper::CompileAndRun(const std::string& path, const bool& reloading) {
  v8::HandleScope scope(isolate_);
  v8::Context::Scope context_scope(context());
  const std::string full_path = GameDirectory::Path(path);
  TextFile file;
  if (!GameDirectory::Readable(path) || !file.Open(full_path)) {
    if (reloading) {
      // Deleted, or made a pipe or a link to a device, while the game runs: the game keeps the
      // version it ran.
      Log(LogSeverity::Error, "The file '" + path + "' could not be opened!");
      return RunResult::DidNotCompile;
    }
    Assert("The file '" + path + "' could not be opened!", "JSStateWrapper::CompileAndRun", 132);
  }
  const RunResult result = CompileRuntime(file.Read(), path);
  if (reloading && result == RunResult::DidNotCompile) {
    // Nothing of the new text ran, which the error alone does not say.
    Log(LogSeverity::Error, "Failed to hot reload script '" + path +
                                "': it does not compile, the definitions loaded before stay in force");
  } else if (reloading && result == RunResult::Redeclared) {
    Log(LogSeverity::Error, "Failed to hot reload script '" + path +
                                "': it declares a name again, nothing of it ran and the definitions loaded "
                                "before stay in force");
  }
  if (!reloading && script_file_hook_ != nullptr) {
    script_file_hook_(path);
  }
  return result;
}

JSStateWrapper::RunResult JSStateWrapper::CompileRuntime(const std::string& source, const std::string& name) {
  ScriptGuard::Call guard;
  v8::HandleScope scope(isolate_);
  v8::Local<v8::Context> ctx = context();
  v8::Context::Scope context_scope(ctx);
  v8::TryCatch try_catch(isolate_);
  v8::ScriptOrigin origin(isolate_, NewString(name));
  v8::Local<v8::Script> script;
  v8::Local<v8::Value> value;
  RunResult result = RunResult::Ran;
  if (!v8::Script::Compile(ctx, NewString(source), &origin).ToLocal(&script)) {
    result = RunResult::DidNotCompile;
  } else if (!script->Run(ctx).ToLocal(&value)) {
    result = LogRedeclaration(isolate_, ctx, &try_catch, source, name) ? RunResult::Redeclared : RunResult::Threw;
  }
  if (result == RunResult::DidNotCompile || result == RunResult::Threw) {
    std::string text;
    if (GetException(&try_catch, &text)) {
      Log(LogSeverity::Error, text);
    }
  }
  return result;
}

namespace {

// The message's script, line and column as a line of V8's stack text ("    at main.js:12:5"),
// unless the stack already has a frame on that line. V8 writes no frame for a syntax error or
// a thrown string, and a file that "require" compiles gets the frame of the require call, in
// another file. Nothing when V8 knows no script (a JSON text parsed from the engine).
std::string PlaceLine(v8::Isolate* isolate, v8::Local<v8::Context> ctx, v8::Local<v8::Message> message,
                      const std::string& stack) {
  const std::string script = JSStateWrapper::ToText(isolate, message->GetScriptResourceName());
  const int line = message->GetLineNumber(ctx).FromMaybe(0);
  if (script.empty() || script == "undefined" || line <= 0) {
    return "";
  }
  const std::string place = script + ":" + std::to_string(line) + ":";
  if (stack.find("    at " + place) != std::string::npos || stack.find("(" + place) != std::string::npos) {
    return "";
  }
  // Columns count from 1 in V8's frame lines, from 0 in the message.
  const int column = std::max(message->GetStartColumn(ctx).FromMaybe(0), 0) + 1;
  return "\n    at " + place + std::to_string(column);
}

}  // namespace

bool JSStateWrapper::GetException(v8::TryCatch* try_catch, std::string* out) {
  v8::HandleScope scope(isolate_);
  v8::Local<v8::Context> ctx = context();
  v8::Local<v8::Message> message = try_catch->Message();
  if (message.IsEmpty()) {
    return false;
  }
  std::string text = "\n\n";
  v8::Local<v8::String> source_line;
  std::string line;
  if (message->GetSourceLine(ctx).ToLocal(&source_line)) {
    line = ToText(isolate_, source_line);
  }
  for (char c : line) {
    if (c != '\t') {
      text += c;
    }
  }
  text += "\n";
  const int start = message->GetStartColumn(ctx).FromMaybe(0);
  const int end = message->GetEndColumn(ctx).FromMaybe(0);
  text.append(static_cast<size_t>(std::max(start, 0)), ' ');
  if (end > start) {
    text.append(static_cast<size_t>(end - start), '^');
  }
  text += "\n\t";
  std::string stack;
  v8::Local<v8::Value> stack_value;
  if (try_catch->StackTrace(ctx).ToLocal(&stack_value) && stack_value->IsString()) {
    stack = ToText(isolate_, stack_value);
  }
  if (stack.empty()) {
    // A thrown string, number or plain object has no stack; saying nothing would leave the
    // game stopped in silence, so its value stands in.
    v8::Local<v8::Value> thrown = try_catch->Exception();
    if (thrown.IsEmpty() || try_catch->HasTerminated()) {
      return false;
    }
    stack = "Uncaught '" + ThrownValueText(isolate_, thrown) + "'";
  }
  // The place is the innermost frame: before those V8 wrote (the require call's), if any.
  const size_t first_frame = stack.find("\n    at ");
  stack.insert(first_frame == std::string::npos ? stack.size() : first_frame, PlaceLine(isolate_, ctx, message, stack));
  text += stack + "\n";
  *out = text;
  return true;
}

std::string JSStateWrapper::StackTrace(const int& frames) {
  v8::HandleScope scope(isolate_);
  v8::Local<v8::StackTrace> trace =
      v8::StackTrace::CurrentStackTrace(isolate_, frames, v8::StackTrace::kOverview);
  std::string text;
  for (int i = 0; i < trace->GetFrameCount(); ++i) {
    v8::Local<v8::StackFrame> frame = trace->GetFrame(isolate_, i);
    const std::string function = ToText(isolate_, frame->GetFunctionName());
    const std::string place = ToText(isolate_, frame->GetScriptName()) + ":" + std::to_string(frame->GetLineNumber()) +
                              ":" + std::to_string(frame->GetColumn());
    // An anonymous function (or the file's top level) has no name: its place stands alone, as
    // in V8's own stack lines, rather than after a gap.
    text += function.empty() ? "\n\tat " + place : "\n\tat " + function + " (" + place + ")";
  }
  return text + "\n";
}

std::string JSStateWrapper::ScriptPlace() {
  v8::HandleScope scope(isolate_);
  v8::Local<v8::StackTrace> trace = v8::StackTrace::CurrentStackTrace(isolate_, 1, v8::StackTrace::kOverview);
  if (trace->GetFrameCount() == 0) {
    return "";
  }
  v8::Local<v8::StackFrame> frame = trace->GetFrame(isolate_, 0);
  const std::string script = ToText(isolate_, frame->GetScriptName());
  if (script.empty()) {
    return "";
  }
  return script + ":" + std::to_string(frame->GetLineNumber());
}

void JSStateWrapper::CollectGarbage() {
  Log(LogSeverity::Info, "Collecting all JavaScript garbage");
  {
    v8::HandleScope scope(isolate_);
    v8::Local<v8::Context> ctx = context();
    v8::Local<v8::Object> global = ctx->Global();
    v8::Local<v8::Array> names;
    if (global->GetPropertyNames(ctx).ToLocal(&names)) {
      for (uint32_t i = 0; i < names->Length(); ++i) {
        v8::Local<v8::Value> name;
        if (names->Get(ctx, i).ToLocal(&name)) {
          v8::TryCatch try_catch(isolate_);
          // A property that refuses the write (read-only, or a setter that throws) keeps its
          // value; the exception ends with the TryCatch.
          global->Set(ctx, name, v8::Undefined(isolate_)).FromMaybe(false);
        }
      }
    }
  }
  Log(LogSeverity::Info, "Collected all JavaScript garbage");
}

void JSStateWrapper::IdleNotification(const double& milliseconds) {
  if (!g_alive) {
    return;
  }
  while (v8::platform::PumpMessageLoop(platform_.get(), isolate_)) {
  }
  isolate_->IdleNotificationDeadline(platform_->MonotonicallyIncreasingTime() +
                                     milliseconds / 1000.0);
}

void JSStateWrapper::LowMemoryNotification() {
  if (!g_alive) {
    return;
  }
  isolate_->LowMemoryNotification();
  while (v8::platform::PumpMessageLoop(platform_.get(), isolate_)) {
  }
}

void JSStateWrapper::Destroy() {
  g_ready = false;
  SetStackTraceSource(nullptr);
  SetScriptPlaceSource(nullptr);
  Log(LogSeverity::Info, "Disposing V8 and its state");
  ScriptGuard::Stop();
  CollectGarbage();
  // The game's callbacks are held for as long as the engine runs; now they go with the rest.
  JSHeldFunction::ReleaseAll();
  // Top-level let, const and class bindings live in the context, not on the global object:
  // the context has to go before the last collection can reach what they hold.
  {
    v8::HandleScope scope(isolate_);
    context()->Exit();
  }
  context_.Reset();
  global_.Reset();
  pointer_key_.Reset();
  LowMemoryNotification();
  isolate_->Exit();
  isolate_->Dispose();
  isolate_ = nullptr;
  g_alive = false;
  v8::V8::Dispose();
  v8::V8::DisposePlatform();
  platform_.reset();
  delete array_buffer_allocator_;
  array_buffer_allocator_ = nullptr;
  initialised_ = false;
  DestroyRemainingScriptObjects();
  Log(LogSeverity::Info, "Disposed V8 and its state");
}

void JSStateWrapper::AdoptScriptObject(JSObject* object,
                                       const v8::FunctionCallbackInfo<v8::Value>& args) {
  v8::Local<v8::Object> receiver = args.This();
  object->object_.Reset(isolate_, receiver);
  object->object_.SetWeak(object, WeakCallback, v8::WeakCallbackType::kParameter);
  const v8::Local<v8::External> pointer = v8::External::New(isolate_, object);
  receiver->SetPrivate(context(), PointerKey(), pointer).Check();
  if (receiver->InternalFieldCount() > 0) {
    receiver->SetInternalField(0, pointer);
  }
  script_objects_.insert(object);
  isolate_->AdjustAmountOfExternalAllocatedMemory(8);
  // The allocator has counted the object: a loop of constructions is stopped at the limit.
  ScriptGuard::CheckEngineMemory();
}

void JSStateWrapper::WeakCallback(const v8::WeakCallbackInfo<JSObject>& data) {
  // The first pass may only drop the handle; the engine object goes in the second pass.
  data.GetParameter()->object_.Reset();
  data.SetSecondPassCallback(SecondPassCallback);
}

void JSStateWrapper::SecondPassCallback(const v8::WeakCallbackInfo<JSObject>& data) {
  JSStateWrapper* state = Instance();
  state->ReleaseScriptObject(data.GetParameter());
  if (state->isolate_ != nullptr) {
    state->isolate_->AdjustAmountOfExternalAllocatedMemory(-8);
  }
}

void JSStateWrapper::ReleaseScriptObject(JSObject* object) {
  if (script_objects_.erase(object) == 0) {
    return;
  }
  AllocatedMemory::Destruct<JSObject>(object);
}

void JSStateWrapper::DestroyRemainingScriptObjects() {
  // What V8 still held when it was disposed belonged to scripts that are gone now; the
  // engine releases those objects itself so the leak check sees only the engine's own.
  while (!script_objects_.empty()) {
    JSObject* object = *script_objects_.begin();
    script_objects_.erase(script_objects_.begin());
    AllocatedMemory::Destruct<JSObject>(object);
  }
}

}  // namespace moxtrell
