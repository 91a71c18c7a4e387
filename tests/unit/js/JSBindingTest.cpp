// The binding layer on a real V8 with globals of its own: constructors, weak deletion, foreign
// receivers, exception text and stack traces.
#include <gtest/gtest.h>

#include <utility>

#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"

namespace moxtrell {
namespace {

int g_live_things = 0;

class Thing : public JSObject {
 public:
  explicit Thing(const v8::FunctionCallbackInfo<v8::Value>& args)
      : value_(JSWrapper(args).GetValue<double>(0, 0.0)) {
    ++g_live_things;
  }
  ~Thing() override { --g_live_things; }

  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
    static const JSFunctionRegister rows[] = {{"value", JSValue}};
    JSStateWrapper::Instance()->RegisterFunctions(rows, 1, prototype);
  }

 private:
  static void JSValue(const v8::FunctionCallbackInfo<v8::Value>& args) {
    JSWrapper wrapper(args);
    Thing* self = wrapper.Self<Thing>();
    if (self != nullptr) {
      wrapper.ReturnNumber(self->value_);
    }
  }
  double value_;
};

// Another class, so a Thing method called on an Other is a foreign receiver.
class Other : public JSObject {
 public:
  explicit Other(const v8::FunctionCallbackInfo<v8::Value>&) {}
  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>&) {}
};

// What the scripts here print with, written to the engine's log as the game's "Log" is.
struct TestLog {
  static void RegisterFunctions(v8::Local<v8::Object>& object) {
    static const JSFunctionRegister rows[] = {{"info", JSAt<LogSeverity::Info>},
                                              {"error", JSAt<LogSeverity::Error>}};
    JSStateWrapper::Instance()->RegisterFunctions(rows, object);
  }
  template <LogSeverity severity>
  static void JSAt(const v8::FunctionCallbackInfo<v8::Value>& args) {
    Log(severity, JSWrapper(args).GetValue<std::string>(0, "undefined"));
  }
};

// The globals these tests hand the state in place of the game's.
void RegisterTestGlobals(JSStateWrapper& state) {
  state.RegisterSingleton<TestLog>("Log");
  state.RegisterConstructor<Thing>("Thing");
  state.RegisterConstructor<Other>("Other");
}

// V8 starts once per process: one state for every test here, torn down at the end.
class ScriptEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    JSStateWrapper* state = JSStateWrapper::Instance();
    state->set_globals({nullptr, &RegisterTestGlobals});
    state->Initialise();
    JSStateWrapper::set_ready();
    // Held by top-level bindings until shutdown, whichever tests run.
    state->CompileRuntime("let kept = new Thing(1); const also = [new Thing(2)];", "setup.js");
  }
  void TearDown() override {
    // Objects still held by top-level bindings belong to the scripts: they go with V8.
    JSStateWrapper::Instance()->LowMemoryNotification();
    EXPECT_GE(g_live_things, 2);
    JSStateWrapper::Instance()->Destroy();
    EXPECT_EQ(g_live_things, 0);
    EXPECT_EQ(JSStateWrapper::Instance()->script_object_count(), 0u);
  }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ScriptEnvironment);

std::string RunScript(const std::string& source) {
  testing::internal::CaptureStdout();
  JSStateWrapper::Instance()->CompileRuntime(source, "test.js");
  return testing::internal::GetCapturedStdout();
}

TEST(JSBinding, CollectedScriptObjectsDeleteTheirEngineObjects) {
  AllocatedMemory& memory = AllocatedMemory::Instance();
  const uint32_t before = memory.allocations();
  const int live_before = g_live_things;
  const size_t owned_before = JSStateWrapper::Instance()->script_object_count();
  RunScript("(function () { var keep = []; for (var i = 0; i < 5000; ++i) keep.push(new Thing(i));"
      " globalThis.total = keep.reduce(function (s, t) { return s + t.value(); }, 0); })();");
  EXPECT_GT(g_live_things, live_before);
  JSStateWrapper::Instance()->LowMemoryNotification();
  EXPECT_EQ(g_live_things, live_before);
  EXPECT_EQ(memory.allocations(), before);
  EXPECT_EQ(JSStateWrapper::Instance()->script_object_count(), owned_before);
  EXPECT_EQ(RunScript("Log.info(String(total));"), "$ 12497500\n");
}

TEST(JSBinding, ForeignReceiversAndMissingNewAreRefused) {
  const uint32_t before = AllocatedMemory::Instance().allocations();
  const std::string out = RunScript(
      "var m = Thing.prototype.value;"
      "Log.info(String(m.call({})));"
      "Log.info(String(m.call(new Other())));"
      "Log.info(String(m.call(new Thing(7))));"
      "var t = Thing(3); Log.info(String(t));"
      // Inheriting from an engine object, or having internal fields of V8's own, makes no
      // engine object; a script class derived from an engine class does.
      "Log.info(String(m.call(Object.create(new Thing(5)))));"
      "Log.info(String(m.call(new ArrayBuffer(8))));"
      "Log.info(String(m.call(new Uint8Array(4))));"
      "class Sub extends Thing {}"
      "Log.info('sub ' + String(m.call(new Sub(8))));");
  EXPECT_NE(out.find("! ([object Object].value) Called on an object that this function does not "
                     "belong to"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("! (Other.value) Called on an object"), std::string::npos) << out;
  EXPECT_NE(out.find("$ 7\n"), std::string::npos) << out;
  EXPECT_NE(out.find("! (Thing) The constructor must be called with 'new'"), std::string::npos)
      << out;
  EXPECT_NE(out.find("! (Thing.value) Called on an object"), std::string::npos) << out;
  EXPECT_NE(out.find("! ([object ArrayBuffer].value) Called on an object"), std::string::npos) << out;
  EXPECT_NE(out.find("! (0,0,0,0.value) Called on an object"), std::string::npos) << out;
  EXPECT_NE(out.find("$ sub 8\n"), std::string::npos) << out;
  JSStateWrapper::Instance()->LowMemoryNotification();
  EXPECT_EQ(AllocatedMemory::Instance().allocations(), before);
}

TEST(JSState, ExceptionsCarryTheSourceLineAndCaret) {
  const std::string out = RunScript("\t\tfoo();");
  // The tabs leave the printed line but still count as columns before the caret.
  EXPECT_NE(out.find("! \n\nfoo();\n  ^\n\tReferenceError: foo is not defined"),
            std::string::npos)
      << out;
  // A thrown value without a stack is still logged, as its value, under its source line.
  const std::pair<const char*, const char*> thrown[] = {
      {"throw 'paddle broke';", "! \n\nthrow 'paddle broke';\n^\n\tUncaught 'paddle broke'\n"},
      {"throw 42;", "\tUncaught '42'\n"},
      {"throw {lives: 0};", "\tUncaught '{\"lives\":0}'\n"},
      {"var e = new Error('x'); e.stack = ''; throw e;", "\tUncaught 'Error: x'\n"},
  };
  for (const auto& c : thrown) {
    const std::string logged = RunScript(c.first);
    EXPECT_NE(logged.find(c.second), std::string::npos) << c.first << "\n" << logged;
  }
  const std::string syntax = RunScript("var x = ;");
  EXPECT_NE(syntax.find("var x = ;\n        ^\n\tSyntaxError"), std::string::npos) << syntax;
}

TEST(JSState, StackTracesKeepTheInnermostTwentyFrames) {
  const std::string out =
      RunScript("function f(n) { if (n == 0) { Log.error('deep'); return; } f(n - 1); } f(24);");
  size_t frames = 0;
  for (size_t at = out.find("\tat f (test.js:1:"); at != std::string::npos;
       at = out.find("\tat f (test.js:1:", at + 1)) {
    ++frames;
  }
  EXPECT_EQ(frames, 20u) << out;
  EXPECT_EQ(out.rfind("! deep\n", 0), 0u) << out;
}

}  // namespace
}  // namespace moxtrell
