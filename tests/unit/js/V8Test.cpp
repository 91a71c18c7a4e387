// V8 from the system's libnode links and runs on its own, as the engine starts it.
#include <gtest/gtest.h>

#include <libplatform/libplatform.h>
#include <v8.h>

// V8 is set up in the order it needs: ICU, then the platform, then Initialize.
TEST(V8, IsolateEvaluatesAnExpression) {
  v8::V8::InitializeICU();
  std::unique_ptr<v8::Platform> platform = v8::platform::NewDefaultPlatform();
  v8::V8::InitializePlatform(platform.get());
  v8::V8::Initialize();
  v8::Isolate::CreateParams params;
  // The test owns the allocator and deletes it only after the isolate is disposed.
  params.array_buffer_allocator = v8::ArrayBuffer::Allocator::NewDefaultAllocator();
  v8::Isolate* isolate = v8::Isolate::New(params);
  {
    v8::Isolate::Scope isolate_scope(isolate);
    v8::HandleScope handle_scope(isolate);
    v8::Local<v8::Context> context = v8::Context::New(isolate);
    v8::Context::Scope context_scope(context);
    v8::Local<v8::String> source =
        v8::String::NewFromUtf8Literal(isolate, "[1, 2, 3].map(x => x * 7).join('-')");
    // ToLocalChecked aborts the process on an empty result rather than failing the test.
    v8::Local<v8::Script> script = v8::Script::Compile(context, source).ToLocalChecked();
    v8::String::Utf8Value result(isolate, script->Run(context).ToLocalChecked());
    EXPECT_STREQ(*result, "7-14-21");
    v8::Local<v8::Value> json =
        v8::JSON::Parse(context, v8::String::NewFromUtf8Literal(isolate, "{\"a\": [1]}"))
            .ToLocalChecked();
    EXPECT_TRUE(json->IsObject());
  }
  // Teardown mirrors setup in reverse: the isolate first, then V8, then the platform.
  isolate->Dispose();
  v8::V8::Dispose();
  v8::V8::DisposePlatform();
  delete params.array_buffer_allocator;
}
