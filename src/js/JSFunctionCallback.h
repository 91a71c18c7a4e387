// Holds one script function that the engine calls back, typed by the arguments it passes.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <v8.h>

#include "core/Log.h"
#include "js/JSStateWrapper.h"
#include "js/NearMiss.h"
#include "js/ScriptGuard.h"

namespace moxtrell {

// The function a holder is bound to. One looked up by name on a global object (the game's
// callbacks) is held until it is bound again: whether the script still refers to it must not
// decide, through the collector's timing, whether the engine calls it. One handed over by a
// script object (a mouse area's) is held weakly: its owner refers to it and keeps it exactly as
// long as itself, and a strong hold would keep the owner alive through the function.
class JSHeldFunction {
 public:
  JSHeldFunction() = default;
  JSHeldFunction(const JSHeldFunction&) = delete;
  JSHeldFunction& operator=(const JSHeldFunction&) = delete;
  ~JSHeldFunction() { Release(); }

  bool valid() const { return valid_; }

  // Lets go of every function held strongly, for the last collection before V8 goes.
  static void ReleaseAll() {
    while (!Held().empty()) {
      (*Held().begin())->Release();
    }
  }

 protected:
  void Bind(const v8::Local<v8::Value>& function, const bool& strong) {
    function_.Reset(JSStateWrapper::Instance()->isolate(), function.As<v8::Function>());
    if (strong) {
      Held().insert(this);
    } else {
      function_.SetWeak(this, WeakCallback, v8::WeakCallbackType::kParameter);
    }
    strong_ = strong;
    valid_ = true;
  }

  void Release() {
    // A holder that outlives V8 (a singleton released at process exit) must not touch it.
    if (valid_ && JSStateWrapper::alive()) {
      if (!strong_) {
        function_.ClearWeak();
      }
      function_.Reset();
    }
    if (valid_ && strong_) {
      Held().erase(this);
    }
    valid_ = false;
  }

  v8::Persistent<v8::Function> function_;
  bool valid_ = false;

 private:
  static std::set<JSHeldFunction*>& Held() {
    // Never destroyed: holders that are singletons are released at exit, in no set order.
    static auto* held = new std::set<JSHeldFunction*>();
    return *held;
  }

  static void WeakCallback(const v8::WeakCallbackInfo<JSHeldFunction>& data) {
    JSHeldFunction* holder = data.GetParameter();
    holder->function_.Reset();
    holder->valid_ = false;
  }

  bool strong_ = false;
};

template <typename... Args>
class JSFunctionCallback : public JSHeldFunction {
 public:
  JSFunctionCallback() = default;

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
    Bind(candidate, true);
    return true;
  }

  // The function's owner keeps it (see JSHeldFunction).
  void SetFunction(const v8::Local<v8::Value>& function) {
    Release();
    Bind(function, false);
  }

  void Call(Args... args) {
    if (!valid_ || !JSStateWrapper::alive()) {
      return;
    }
    ScriptGuard::Call guard;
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
};

}  // namespace moxtrell
