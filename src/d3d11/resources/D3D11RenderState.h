// The render states read from a JSON description (blend, depth, rasterizer): one template, and
// per kind a row of what tells it from the others, defined beside the kind's JSON tables.
#pragma once

#include <string>

#include <v8.h>

#include "d3d11/resources/D3D11BoundState.h"
#include "gfx/Result.h"

namespace moxtrell::gfx {
class Device;
}

namespace moxtrell {

template <typename Desc>
struct StateFormat;

// One kind's traits: its JSON format, its bind comparison, its device calls and the texts of its
// messages.
template <typename State, typename Description, typename Object>
struct RenderStateRow {
  // The keys, value names and defaults.
  const StateFormat<Description>* format;
  // The fields the bind comparison looks at. A row's initialiser is read inside its class,
  // where SameBinding is the template's own, so the kind's function needs another name.
  bool (*same_binding)(const Description& a, const Description& b);
  // The device call that makes the layer object, and the context call that binds it, which the
  // record of what is bound makes.
  gfx::HRESULT (gfx::Device::*create)(const Description* description, Object** made);
  void (*bind)(Object* object);
  // The device call and the operation a failed creation names.
  const char* create_call;
  const char* create_context;
  // The holder a failed release names.
  const char* release_context;
  // The warning of a Set before the state was created.
  const char* invalid_set;
};

// State is the kind's class, deriving from this and holding its row as kRow.
template <typename State, typename Desc, typename Obj>
class D3D11RenderState : public D3D11Bindable {
 public:
  using Description = Desc;
  using Object = Obj;
  using Row = RenderStateRow<State, Description, Object>;

  D3D11RenderState() = default;
  D3D11RenderState(const D3D11RenderState&) = delete;
  D3D11RenderState& operator=(const D3D11RenderState&) = delete;
  ~D3D11RenderState();

  // Parses the text and goes on with Parse; creates nothing when it is not a JSON object.
  void CreateFromJSON(const std::string& text);
  // The defaults with the object's keys applied (an empty handle gives the defaults), created.
  void Parse(v8::Local<v8::Object> object);
  void Create(const Description& description);
  void Set();

  // The description an object gives, with every message about its keys and names.
  static Description Describe(v8::Local<v8::Object> object);
  static Description Defaults();
  static bool SameBinding(const Description& a, const Description& b);

  const bool& valid() const { return valid_; }
  const Description& description() const { return description_; }
  Object* object() const { return object_; }

 private:
  bool valid_ = false;
  Object* object_ = nullptr;
  Description description_;
};

}  // namespace moxtrell
