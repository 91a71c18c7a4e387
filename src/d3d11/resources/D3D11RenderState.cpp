// What the render state kinds do alike: reading the JSON, creating the layer object, and
// binding it through the record, which skips it when the bound state has an equal description.
#include "d3d11/resources/D3D11RenderState.h"

#include "core/Log.h"
#include "d3d11/resources/D3D11BlendState.h"
#include "d3d11/resources/D3D11DepthState.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11RasterizerState.h"
#include "d3d11/resources/D3D11StateDescription.h"
#include "gfx/BlendState.h"
#include "gfx/DepthStencilState.h"
#include "gfx/Device.h"
#include "gfx/RasterizerState.h"
#include "js/JSStateWrapper.h"

namespace moxtrell {

template <typename State, typename Desc, typename Obj>
D3D11RenderState<State, Desc, Obj>::~D3D11RenderState() {
  // Only a successful Create sets valid_, so a state that was never created releases nothing and
  // skips ReleaseHeld's null-pointer assertion.
  if (valid_) {
    ReleaseHeld(object_, State::kRow.release_context, __LINE__);
  }
}

template <typename State, typename Desc, typename Obj>
void D3D11RenderState<State, Desc, Obj>::CreateFromJSON(const std::string& text) {
  // The scope frees the V8 handles made while parsing when this method returns.
  v8::HandleScope scope(JSStateWrapper::Instance()->isolate());
  v8::Local<v8::Object> object;
  // When the text is not a JSON object, nothing is created, and a state made earlier stays as it
  // was.
  if (DescriptionFromJson(text, State::kRow.format->kind, object)) {
    Parse(object);
  }
}

template <typename State, typename Desc, typename Obj>
void D3D11RenderState<State, Desc, Obj>::Parse(v8::Local<v8::Object> object) {
  Create(Describe(object));
}

template <typename State, typename Desc, typename Obj>
void D3D11RenderState<State, Desc, Obj>::Create(const Description& description) {
  Object* created = nullptr;
  // A pointer-to-member call on the device, for example CreateRasterizerState for the rasterizer
  // kind.
  CheckCreated((GraphicsDevice()->*State::kRow.create)(&description, &created), State::kRow.create_call,
               State::kRow.create_context, __LINE__);
  // The object this replaces is released here, even if the pipeline still has it bound.
  ReplaceHeld(object_, created);
  // Stored only after creation succeeds, so the description the record compares always matches the
  // object it holds.
  description_ = description;
  valid_ = true;
}

template <typename State, typename Desc, typename Obj>
void D3D11RenderState<State, Desc, Obj>::Set() {
  if (!valid_) {
    // An unset state warns and leaves the current binding as it is.
    Log(LogSeverity::Warning, State::kRow.invalid_set);
    return;
  }
  // The downcast hands the record the kind's own class, which holds its kRow.
  GraphicsBound().BindState(static_cast<State&>(*this));
}

template <typename State, typename Desc, typename Obj>
Desc D3D11RenderState<State, Desc, Obj>::Describe(v8::Local<v8::Object> object) {
  return moxtrell::Describe(*State::kRow.format, object);
}

template <typename State, typename Desc, typename Obj>
Desc D3D11RenderState<State, Desc, Obj>::Defaults() {
  return State::kRow.format->defaults();
}

template <typename State, typename Desc, typename Obj>
bool D3D11RenderState<State, Desc, Obj>::SameBinding(const Desc& a, const Desc& b) {
  return State::kRow.same_binding(a, b);
}

// The member templates are defined only in this file, so each kind needs its explicit
// instantiation here. A new kind needs one more line.
template class D3D11RenderState<D3D11BlendState, gfx::BlendDesc, gfx::BlendState>;
template class D3D11RenderState<D3D11DepthState, gfx::DepthStencilDesc, gfx::DepthStencilState>;
template class D3D11RenderState<D3D11RasterizerState, gfx::RasterizerDesc, gfx::RasterizerState>;

}  // namespace moxtrell
