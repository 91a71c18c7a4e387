// The game's table of globals on a real V8: what its objects are called and how their script
// functions check their arguments.
#include <gtest/gtest.h>

#include "app/CVar.h"
#include "app/EngineTables.h"
#include "app/Game.h"
#include "js/JSStateWrapper.h"

namespace moxtrell {
namespace {

// A constructor beside the game's singletons.
class Thing : public JSObject {
 public:
  explicit Thing(const v8::FunctionCallbackInfo<v8::Value>&) {}
  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>&) {}
};

// V8 starts once per process, with the game's globals as start-up hands them down.
class GlobalsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char program[] = "./unit_app";
    char* argv[] = {program};
    CVar::Instance()->ParseCommandLine(1, argv);
    Game::Instance();
    HandDownGlobals();
    JSStateWrapper* state = JSStateWrapper::Instance();
    state->Initialise();
    state->RegisterConstructor<Thing>("Thing");
    JSStateWrapper::set_ready();
  }
  void TearDown() override { JSStateWrapper::Instance()->Destroy(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new GlobalsEnvironment);

std::string RunScript(const std::string& source) {
  testing::internal::CaptureStdout();
  JSStateWrapper::Instance()->CompileRuntime(source, "test.js");
  return testing::internal::GetCapturedStdout();
}

TEST(JSBinding, ToStringNamesEveryRegisteredClass) {
  EXPECT_EQ(RunScript("Log.info(String(new Thing()) + ' ' + Game.toString() + ' ' + CVar);"),
            "$ Thing Game CVar\n");
}

TEST(JSWrapper, ChecksAndConversions) {
  struct Case {
    const char* source;
    const char* expected;
  };
  // Each line calls a probe through CVar.register/get-like paths: CVar.get checks "S".
  const Case cases[] = {
      {"CVar.get(5)", "(CVar.get) Expected 'string', but got 'number' for argument 1\n\t"},
      {"CVar.get(null)", "Expected 'string', but got 'null' for argument 1"},
      {"CVar.get([])", "Expected 'string', but got 'array' for argument 1"},
      {"CVar.get(new String('x'))", "Expected 'string', but got 'object' for argument 1"},
      {"CVar.get(function () {})", "Expected 'string', but got 'function' for argument 1"},
      {"CVar.get()", "Expected 'string', but got 'undefined' for argument 1"},
      {"Game.setTime('a')", "(Game.setTime) Expected 'number', but got 'string' for argument 1"},
      {"Game.render(1, {})", "(Game.render) Expected 'object', but got 'number' for argument 1"},
      {"Game.render({}, [])", "(Game.render) Expected 'object', but got 'array' for argument 2"},
  };
  for (const Case& c : cases) {
    const std::string out = RunScript(c.source);
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.source << "\n" << out;
    EXPECT_NE(out.find("\tat test.js:1:"), std::string::npos) << c.source << "\n" << out;
  }
}

}  // namespace
}  // namespace moxtrell
