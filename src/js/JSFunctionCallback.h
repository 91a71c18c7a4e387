// Holds one script function that the engine calls back, typed by the arguments it passes.
#pragma once

#include <string>
#include <vector>

#include <v8.h>

#include "core/Log.h"
#include "js/JSStateWrapper.h"
#include "js/NearMiss.h"

namespace moxtrell {

template <typename... Args>
class JSFunctionCallback {
 public:
  JSFunctionCallback() = default;
  JSFunctionCallback(const JSFunctionCallback&) = delete;
  JSFunctionCallback& operator=(const JSFunctionCallback&) = delete;

  ~JSFunctionCallback() { Release(); }

  // With report false the reasons a binding fails are not logged (a reload binding again what
  // the start already reported missing).
  bool Set(const std::string& object, const std::string& function, const bool& report = true) {
    Release();
    JSStateWrapper* state = JSStateWrapper::Instance();
    v8::Isolate* isolate = state->isolate();
    v8::HandleScope scope(isolate);
    v8::Local<v8::Context> ctx = state->context();
    v8::Local<v8::Value> holder;
    if (!state->Global()->Get(ctx, state->NewString(object)).ToLocal(&holder) ||
        holder->IsUndefined()) {
      if (report) Log(LogSeverity::Error, "Could not find object '" + object + "'");
      return false;
    }
    if (!holder->IsObject()) {
      if (report) Log(LogSeverity::Error, "Value with name '" + object + "' is not of an object type");
      return false;
    }
    v8::Local<v8::Value> candidate;
    if (!holder.As<v8::Object>()->Get(ctx, state->NewString(function)).ToLocal(&candidate) ||
        candidate->IsUndefined()) {
      if (report) {
        // A misspelt name is the likeliest reason: say which property was probably meant.
        const std::string meant = NearMissProperty(holder.As<v8::Object>(), function);
        Log(LogSeverity::Error, "Could not find callback '" + object + "." + function + "'" +
                                    (meant.empty() ? "" : " (" + object + " has '" + meant + "')"));
      }
      return false;
    }
    if (!candidate->IsFunction()) {
      if (report) Log(LogSeverity::Error, "Callback '" + object + "." + function + "' is not of a function type");
      return false;
    }
    Bind(candidate);
    return true;
  }

  void SetFunction(const v8::Local<v8::Value>& function) {
    Release();
    Bind(function);
  }

  bool valid() const { return valid_; }

  void Call(Args... args) {
    if (!valid_ || !JSStateWrapper::alive()) {
      return;
    }
    JSStateWrapper* state = JSStateWrapper::Instance();
    v8::Isolate* isolate = state->isolate();
    v8::HandleScope scope(isolate);
    v8::Local<v8::Context> ctx = state->context();
    v8::TryCatch try_catch(isolate);
    std::vector<v8::Local<v8::Value>> argv;
    (PushArgument(argv, isolate, args), ...);
    v8::Local<v8::Function> function = v8::Local<v8::Function>::New(isolate, function_);
    v8::Local<v8::Object> receiver = state->Global();
    v8::Local<v8::Value> ctx_value;
    if (function->Get(ctx, state->NewString("ctx")).ToLocal(&ctx_value) &&
        !ctx_value->IsUndefined() && ctx_value->IsObject()) {
      receiver = ctx_value.As<v8::Object>();
    }
    v8::Local<v8::Value> result;
    if (!function->Call(ctx, receiver, static_cast<int>(argv.size()), argv.data())
             .ToLocal(&result)) {
      std::string text;
      if (state->GetException(&try_catch, &text)) {
        // Called every frame, a callback that throws would throw sixty times a second.
        LogScriptException(text);
      }
    }
  }

 private:
  static void PushArgument(std::vector<v8::Local<v8::Value>>& argv, v8::Isolate* isolate,
                           double value) {
    argv.push_back(v8::Number::New(isolate, value));
  }
  static void PushArgument(std::vector<v8::Local<v8::Value>>& argv, v8::Isolate* isolate,
                           int value) {
    argv.push_back(v8::Number::New(isolate, value));
  }
  static void PushArgument(std::vector<v8::Local<v8::Value>>& argv, v8::Isolate*,
                           const std::string& value) {
    argv.push_back(JSStateWrapper::Instance()->NewString(value));
  }

  void Bind(const v8::Local<v8::Value>& function) {
    function_.Reset(JSStateWrapper::Instance()->isolate(), function.As<v8::Function>());
    function_.SetWeak(this, WeakCallback, v8::WeakCallbackType::kParameter);
    valid_ = true;
  }

  static void WeakCallback(const v8::WeakCallbackInfo<JSFunctionCallback>& data) {
    JSFunctionCallback* holder = data.GetParameter();
    holder->function_.Reset();
    holder->valid_ = false;
  }

  void Release() {
    // A holder that outlives V8 (a singleton released at process exit) must not touch it.
    if (valid_ && JSStateWrapper::alive()) {
      function_.ClearWeak();
      function_.Reset();
    }
    valid_ = false;
  }

  v8::Persistent<v8::Function> function_;
  bool valid_ = false;
};

}  // namespace moxtrell
