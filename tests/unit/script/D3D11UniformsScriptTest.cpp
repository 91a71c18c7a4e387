// The script object "Uniform" as scripts see it: the component count of each uniform type.
#include <gtest/gtest.h>

#include <v8.h>

#include "js/JSStateWrapper.h"

namespace moxtrell::test {
namespace {

TEST(Uniforms, TheUniformObjectNamesTheComponentCounts) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::HandleScope scope(state->isolate());
  v8::Local<v8::Context> ctx = state->context();
  v8::Local<v8::Script> script =
      v8::Script::Compile(ctx, state->NewString("[Uniform.Float, Uniform.Float2, Uniform.Float3, Uniform.Float4, "
                                                "String(Uniform), Object.keys(Uniform).length].join()"))
          .ToLocalChecked();
  EXPECT_EQ(JSStateWrapper::ToText(state->isolate(), script->Run(ctx).ToLocalChecked()), "1,2,3,4,Uniform,5");
}

}  // namespace
}  // namespace moxtrell::test
