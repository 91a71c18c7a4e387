// A model as a content item: the vertex buffer of a model file's mesh, replaced in place by a
// hot reload.
#include "d3d11/FBXModel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "content/ContentRef.h"
#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "media/fbx/FBXLoader.h"

namespace moxtrell {

FBXModel::FBXModel() : Content(ContentTypes::Model) { ContentLife::Born(this); }

FBXModel::~FBXModel() {
  vertex_buffer_ = SharedPtr<D3D11VertexBuffer>();
  ContentLife::Died(this);
}

LoadResult FBXModel::Load(const std::string& path) {
  // The new mesh is read before the old buffer goes, so a reload that fails leaves the item as
  // it was. What cannot be read fails the load, and so does a mesh without triangles (the
  // buffer's Create would refuse it).
  MeshData mesh;
  Fault failure;
  if (!FBXLoader::Instance()->TryLoad(path, mesh, failure) ||
      D3D11VertexBuffer::Refuses(mesh.vertices, mesh.indices, failure)) {
    // One line: the import message carries the library's reason on a line of its own.
    std::string reason = failure.message;
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    return LoadResult::Failed(failure, "Failed reloading model '" + path + "' (" + reason +
                                           "), keeping the model loaded before");
  }
  SharedPtr<D3D11VertexBuffer> buffer(AllocatedMemory::Construct<D3D11VertexBuffer>(VertexBufferType::Other));
  const bool tangents = !mesh.tangents_ready;
  buffer->Create(std::move(mesh.vertices), std::move(mesh.indices), tangents);
  vertex_buffer_ = buffer;
  return LoadResult::Loaded();
}

}  // namespace moxtrell
