// Small builders the script functions share: enumeration globals and plain result objects.
#include "script/ScriptValues.h"

#include "js/JSStateWrapper.h"

namespace moxtrell {

// Each field becomes a Number property in list order, so {{"w", 640}, {"h", 480}} yields {w: 640,
// h: 480}. No handle scope is opened here, so the returned handle lives in the caller's scope.
v8::Local<v8::Object> NewNumberObject(std::initializer_list<ScriptNumberField> fields) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Local<v8::Object> object = v8::Object::New(state->isolate());
  for (const ScriptNumberField& field : fields) {
    state->SetProperty(object, field.first, v8::Number::New(state->isolate(), field.second));
  }
  return object;
}

void RegisterEnumeration(const std::string& name, std::initializer_list<ScriptNumberField> fields) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  // The scope releases the local handle once RegisterGlobal has taken the object.
  v8::HandleScope scope(state->isolate());
  state->RegisterGlobal(name, NewNumberObject(fields));
}

}  // namespace moxtrell
