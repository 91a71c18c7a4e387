// The script object "Log": one function per severity, and rgb, which prints the bare message.
#include "script/LogFunctions.h"

#include <cstdio>

#include "core/Log.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"

namespace moxtrell {

namespace {

// The script's own words: a warning it logs is not given the place the engine's warnings get.
template <LogSeverity severity>
void JSLogAt(const v8::FunctionCallbackInfo<v8::Value>& args) {
  LogAsWritten(severity, JSWrapper(args).GetValue<std::string>(0, "undefined"));
}

void JSRgb(const v8::FunctionCallbackInfo<v8::Value>& args) {
  const std::string line = JSWrapper(args).GetValue<std::string>(0, "undefined") + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

void LogFunctions::RegisterFunctions(v8::Local<v8::Object>& object) {
  static const JSFunctionRegister rows[] = {
      {"debug", JSLogAt<LogSeverity::Debug>},
      {"info", JSLogAt<LogSeverity::Info>},
      {"warning", JSLogAt<LogSeverity::Warning>},
      {"success", JSLogAt<LogSeverity::Success>},
      {"error", JSLogAt<LogSeverity::Error>},
      {"fatal", JSLogAt<LogSeverity::Fatal>},
      {"rgb", JSRgb},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, object);
}

}  // namespace moxtrell
