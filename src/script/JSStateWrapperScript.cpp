// The script state's own globals: "require", which runs a script file once, and "assert".
#include "js/JSStateWrapper.h"

#include "core/GameDirectory.h"
#include "core/Log.h"
#include "js/JSWrapper.h"
#include "script/ScriptArguments.h"

namespace moxtrell {

void JSStateWrapper::DefineRequireAndAssert(JSStateWrapper& state) {
  v8::Local<v8::Context> ctx = state.context();
  state.RegisterGlobal("require",
                       v8::Function::New(ctx, Guarded<JSRequire>, state.NewString("require")).ToLocalChecked());
  state.RegisterGlobal("assert",
                       v8::Function::New(ctx, Guarded<JSAssert>, state.NewString("assert")).ToLocalChecked());
}

void JSStateWrapper::JSRequire(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  std::string name;
  // A file outside the game directory, a pipe or a device is refused with its line, as IO
  // refuses it; a missing file stays the fatal error it has always been.
  if (!PathArgument(wrapper, name) || !GameDirectory::Readable(name + ".js")) {
    return;
  }
  JSStateWrapper* state = Instance();
  if (state->required_.count(name) != 0) {
    return;
  }
  if (state->requiring_.count(name) != 0) {
    Log(LogSeverity::Warning, "'" + name + "' is already being required, skipping the cycle");
    return;
  }
  state->requiring_.insert(name);
  try {
    state->CompileAndRun(name + ".js", false);
  } catch (const ScriptCallAssertion&) {
    // A file that cannot be opened, while the game is edited live: a later require may find it.
    state->requiring_.erase(name);
    throw;
  }
  state->requiring_.erase(name);
  state->required_[name] = true;
}

void JSStateWrapper::JSAssert(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (wrapper.Check("BS") && wrapper.GetValue<bool>(0, false)) {
    return;
  }
  // A fixed number, the one a script's failed assert has always shown and that tools match.
  Assert(wrapper.GetValue<std::string>(1, "Assertion failed"), "JSStateWrapper::JSAssert", 377);
}

}  // namespace moxtrell
