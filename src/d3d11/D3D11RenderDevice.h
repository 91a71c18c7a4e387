// The render device: swap chain, default resources, the frame's queue of camera and target pairs,
// and the record of what is bound to the pipeline, so that no bind is made twice.
#pragma once

namespace moxtrell {

class D3D11Camera;
class D3D11RenderTarget;
class D3D11Texture;
class D3D11Shader;
class D3D11VertexBuffer;
class D3D11BlendState;
class D3D11DepthState;
class D3D11RasterizerState;

// What the binding classes last bound. Each Set compares with it and skips an unchanged bind;
// a resource that is destroyed or reloaded clears its own entries (Forget), so the record
// never holds a freed pointer.
struct D3D11BoundState {
  D3D11Texture* textures[8] = {};
  D3D11Shader* shader = nullptr;
  D3D11VertexBuffer* vertex_buffer = nullptr;
  int vertex_buffer_type = -1;
  D3D11BlendState* blend_state = nullptr;
  D3D11DepthState* depth_state = nullptr;
  D3D11RasterizerState* rasterizer_state = nullptr;

  void Forget(const void* object) {
    for (D3D11Texture*& texture : textures) {
      if (texture == object) texture = nullptr;
    }
    if (shader == object) shader = nullptr;
    if (vertex_buffer == object) {
      vertex_buffer = nullptr;
      vertex_buffer_type = -1;
    }
    if (blend_state == object) blend_state = nullptr;
    if (depth_state == object) depth_state = nullptr;
    if (rasterizer_state == object) rasterizer_state = nullptr;
  }
};

class D3D11RenderDevice {
 public:
  static D3D11RenderDevice* Instance();

  bool Initialise();
  void Resize(const int& width, const int& height);
  void Clear();
  void Draw();
  void QueueRender(D3D11Camera* camera, D3D11RenderTarget* target);
  void Dispose();

  D3D11BoundState& bound() { return bound_; }

 private:
  D3D11BoundState bound_;
};

}  // namespace moxtrell
