// Our own bounds-checked reader of an FBX file's node structure (binary 7.x or ASCII): it refuses
// what the model library cannot be trusted with, and finds the first mesh's first UV layer.
#include "media/fbx/FBXStructure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "media/fbx/FBXAsciiSyntax.h"
#include "media/fbx/FBXBinarySyntax.h"
#include "media/fbx/FBXSyntax.h"

namespace moxtrell {

namespace {

// Keeps what the loader needs as the nodes go by: every model, every mesh geometry with its
// polygon corners and first UV layer, and the links between objects, each judged as the library
// will judge it. Only references into the file are kept; values are read once the first mesh is
// known.
class Collector : public FbxNodeVisitor {
 public:
  explicit Collector(const FBXSyntax& syntax) : syntax_(syntax) {}

  bool Visit(const FbxNode& node, FbxRefusal& refusal) override;
  bool Resolve(FbxFirstMesh& mesh, FbxRefusal& refusal);

 private:
  enum class Kind { Other, Objects, Connections, MeshGeometry, UVLayer };
  // The nodes whose arrays the loader reads (an ASCII array is known once its scope closes).
  struct Layers {
    FbxNode points;
    FbxNode polygon_vertices;
    bool has_uv = false;
    std::string mapping;
    std::string reference;
    FbxNode uv;
    FbxNode uv_index;
  };
  struct Geometry {
    std::uint64_t id = 0;
    std::int32_t layers = -1;  // into layers_, once it has a child the loader reads
  };
  struct Link {
    std::uint64_t child = 0;
    std::uint64_t parent = 0;
    std::uint64_t offset = 0;
  };

  bool VisitObject(const FbxNode& node, Kind& kind, FbxRefusal& refusal);
  bool VisitLink(const FbxNode& node, FbxRefusal& refusal);
  Layers& CurrentLayers();
  bool IsModel(std::uint64_t id) const;
  const Geometry* FindGeometry(std::uint64_t id) const;
  bool CheckHierarchy(FbxRefusal& refusal);
  bool ReadLayers(const Layers& layers, FbxFirstMesh& mesh, FbxRefusal& refusal) const;

  const FBXSyntax& syntax_;
  Kind path_[FBXStructure::kMaxNesting + 1] = {};
  std::vector<std::pair<std::uint64_t, std::uint64_t>> models_;  // id, offset
  std::vector<std::pair<std::uint64_t, std::string>> model_types_;  // id, type, in file order
  std::vector<std::pair<std::uint64_t, std::string>> other_geometries_;  // id, type
  std::vector<Geometry> geometries_;
  std::vector<Layers> layers_;
  std::vector<Link> links_;  // links between objects, in file order
};

bool Collector::Visit(const FbxNode& node, FbxRefusal& refusal) {
  if (node.level > FBXStructure::kMaxNesting) {
    return true;
  }
  const Kind parent = node.level > 1 ? path_[node.level - 1] : Kind::Other;
  Kind kind = Kind::Other;
  if (node.level == 1) {
    kind = node.name == "Objects" ? Kind::Objects : node.name == "Connections" ? Kind::Connections : Kind::Other;
  } else if (parent == Kind::Objects) {
    if (!VisitObject(node, kind, refusal)) {
      return false;
    }
  } else if (parent == Kind::Connections && node.name == "C") {
    if (!VisitLink(node, refusal)) {
      return false;
    }
  } else if (parent == Kind::MeshGeometry) {
    // The library reads each layer's index without asking whether there is one.
    if (node.name == "Layer" && !syntax_.Has(node, 0)) {
      return FBXSyntax::Refuse(refusal, node.offset, "the geometry's layer names no index");
    }
    if (node.name == "PolygonVertexIndex" && CurrentLayers().polygon_vertices.name.empty()) {
      CurrentLayers().polygon_vertices = node;
    } else if (node.name == "Vertices" && CurrentLayers().points.name.empty()) {
      CurrentLayers().points = node;
    } else if (node.name == "LayerElementUV" && !CurrentLayers().has_uv) {
      CurrentLayers().has_uv = true;
      kind = Kind::UVLayer;
    }
  } else if (parent == Kind::UVLayer) {
    Layers& layers = CurrentLayers();
    if (node.name == "MappingInformationType" && layers.mapping.empty()) {
      syntax_.Text(node, 0, layers.mapping);
    } else if (node.name == "ReferenceInformationType" && layers.reference.empty()) {
      syntax_.Text(node, 0, layers.reference);
    } else if (node.name == "UV" && layers.uv.name.empty()) {
      layers.uv = node;
    } else if (node.name == "UVIndex" && layers.uv_index.name.empty()) {
      layers.uv_index = node;
    }
  }
  path_[node.level] = kind;
  return true;
}

// Every element of the objects is an object to the library, its first property the id.
bool Collector::VisitObject(const FbxNode& node, Kind& kind, FbxRefusal& refusal) {
  std::uint64_t id = 0;
  std::string shown;
  switch (syntax_.Id(node, 0, id, shown)) {
    case FbxIdReading::kLenient:
      return FBXSyntax::Refuse(refusal, node.offset, "the object's id " + shown + " is not a plain 64-bit integer");
    case FbxIdReading::kUnreadable:
      // The library's import stops at it.
      return true;
    case FbxIdReading::kPlain:
      break;
  }
  std::string type;
  if (node.name == "Model") {
    models_.emplace_back(id, node.offset);
    syntax_.Text(node, 2, type);
    model_types_.emplace_back(id, type);
  } else if (node.name == "Geometry" && syntax_.Text(node, 2, type)) {
    if (type == "Mesh") {
      geometries_.push_back(Geometry{id, -1});
      kind = Kind::MeshGeometry;
    } else {
      other_geometries_.emplace_back(id, type);
    }
  }
  return true;
}

// The library takes every link but a "PP" one, and an "OP" one naming a property, as a link
// between objects, whatever its type says: a type it knows nothing of is refused, as is an id it
// would read as a number the file does not spell.
bool Collector::VisitLink(const FbxNode& node, FbxRefusal& refusal) {
  std::string type;
  if (!syntax_.Text(node, 0, type) || type == "PP") {
    return true;
  }
  if (type != "OO" && type != "OP" && type != "PO") {
    return FBXSyntax::Refuse(
        refusal, node.offset,
        "the connection's type " + FBXSyntax::Shown(type) + " is not one of 'OO', 'OP', 'PO', 'PP'");
  }
  Link link;
  link.offset = node.offset;
  std::uint64_t* const ids[] = {&link.child, &link.parent};
  bool readable = true;
  for (int i = 0; i < 2; ++i) {
    std::string shown;
    switch (syntax_.Id(node, i + 1, *ids[i], shown)) {
      case FbxIdReading::kLenient:
        return FBXSyntax::Refuse(refusal, node.offset,
                                 "the connection's id " + shown + " is not a plain 64-bit integer");
      case FbxIdReading::kUnreadable:
        readable = false;
        break;
      case FbxIdReading::kPlain:
        break;
    }
  }
  std::string property;
  if (!readable || (type == "OP" && syntax_.Text(node, 3, property) && !property.empty())) {
    return true;
  }
  links_.push_back(link);
  return true;
}

Collector::Layers& Collector::CurrentLayers() {
  Geometry& geometry = geometries_.back();
  if (geometry.layers < 0) {
    geometry.layers = static_cast<std::int32_t>(layers_.size());
    layers_.emplace_back();
  }
  return layers_[static_cast<std::size_t>(geometry.layers)];
}

bool Collector::IsModel(std::uint64_t id) const {
  const auto at = std::lower_bound(models_.begin(), models_.end(), std::make_pair(id, std::uint64_t{0}));
  return at != models_.end() && at->first == id;
}

const Collector::Geometry* Collector::FindGeometry(std::uint64_t id) const {
  const auto at = std::lower_bound(geometries_.begin(), geometries_.end(), id,
                                   [](const Geometry& g, std::uint64_t wanted) { return g.id < wanted; });
  return at != geometries_.end() && at->id == id ? &*at : nullptr;
}

bool Collector::Resolve(FbxFirstMesh& mesh, FbxRefusal& refusal) {
  std::sort(models_.begin(), models_.end());
  // The first geometry of an id wins, as the first model of an id does.
  std::stable_sort(geometries_.begin(), geometries_.end(),
                   [](const Geometry& a, const Geometry& b) { return a.id < b.id; });
  if (!CheckHierarchy(refusal)) {
    return false;
  }
  mesh = FbxFirstMesh();
  // The root's first model is the first one linked to the root (id 0), in the file's order.
  const Link* root_link = nullptr;
  for (const Link& link : links_) {
    if (link.parent == 0 && IsModel(link.child)) {
      root_link = &link;
      break;
    }
  }
  if (root_link == nullptr) {
    return true;
  }
  for (const auto& [id, type] : model_types_) {
    if (id == root_link->child) {
      mesh.model_type = type;
      break;
    }
  }
  for (const Link& link : links_) {
    if (link.parent != root_link->child) {
      continue;
    }
    const Geometry* geometry = FindGeometry(link.child);
    if (geometry == nullptr) {
      for (const auto& [id, type] : other_geometries_) {
        if (id == link.child && mesh.other_geometry.empty()) {
          mesh.other_geometry = type;
        }
      }
      continue;
    }
    mesh.found = true;
    if (geometry->layers < 0) {
      return true;
    }
    return ReadLayers(layers_[static_cast<std::size_t>(geometry->layers)], mesh, refusal);
  }
  return true;
}

// Every model has at most one parent model (or the root), and the tree under the root is at
// most kMaxHierarchy deep: the library walks it with one call per level, and a model with two
// parents makes a loop or a tree that doubles at every level.
bool Collector::CheckHierarchy(FbxRefusal& refusal) {
  std::vector<Link> tree;
  for (const Link& link : links_) {
    if (IsModel(link.child) && (link.parent == 0 || IsModel(link.parent))) {
      tree.push_back(link);
    }
  }
  std::stable_sort(tree.begin(), tree.end(), [](const Link& a, const Link& b) { return a.child < b.child; });
  for (std::size_t i = 1; i < tree.size(); ++i) {
    if (tree[i].child == tree[i - 1].child) {
      return FBXSyntax::Refuse(refusal, tree[i].offset,
                               "the model " + std::to_string(tree[i].child) + " is linked to a second parent");
    }
  }
  std::stable_sort(tree.begin(), tree.end(), [](const Link& a, const Link& b) { return a.parent < b.parent; });
  // With one parent each, the models under the root form a tree: each is visited once.
  std::vector<std::pair<std::uint64_t, int>> pending{{0, 0}};
  while (!pending.empty()) {
    const auto [id, depth] = pending.back();
    pending.pop_back();
    auto at =
        std::lower_bound(tree.begin(), tree.end(), id, [](const Link& l, std::uint64_t p) { return l.parent < p; });
    for (; at != tree.end() && at->parent == id; ++at) {
      if (depth + 1 > FBXStructure::kMaxHierarchy) {
        return FBXSyntax::Refuse(refusal, at->offset,
                                 "models nested deeper than " + std::to_string(FBXStructure::kMaxHierarchy) +
                                     " levels through the connections");
      }
      pending.emplace_back(at->child, depth + 1);
    }
  }
  return true;
}

bool Collector::ReadLayers(const Layers& layers, FbxFirstMesh& mesh, FbxRefusal& refusal) const {
  // A node named as an array that holds none has nothing to read.
  const auto array = [&](const FbxNode& node) { return node.name.empty() ? FbxArrayRef() : syntax_.Array(node); };
  const FbxArrayRef polygon_vertices = array(layers.polygon_vertices);
  mesh.corners = polygon_vertices.present ? polygon_vertices.count : 0;
  mesh.points = syntax_.Stored(array(layers.points));
  mesh.polygon_vertex_index = syntax_.Stored(polygon_vertices);
  if (!layers.has_uv) {
    return true;
  }
  mesh.has_uv_layer = true;
  FbxUVLayer& uv = mesh.uv;
  uv.mapping = layers.mapping;
  uv.reference = layers.reference;
  const FbxArrayRef uvs = array(layers.uv);
  const FbxArrayRef uv_index = array(layers.uv_index);
  if (uvs.present && !syntax_.Reals(uvs, uv.uvs, refusal)) {
    return false;
  }
  if (uv_index.present && !syntax_.Integers(uv_index, uv.index, refusal)) {
    return false;
  }
  const bool by_control_point = uv.mapping == "ByVertice" || uv.mapping == "ByVertex";
  if (by_control_point && polygon_vertices.present &&
      !syntax_.Integers(polygon_vertices, uv.polygon_vertices, refusal)) {
    return false;
  }
  return true;
}

}  // namespace

bool FbxExpandedFile::Reserve(std::size_t bytes) {
  Clear();
  // Pages of a large block are mapped as they are first written: what the arrays declare and
  // never fill costs nothing.
  data_ = static_cast<unsigned char*>(std::malloc(bytes == 0 ? 1 : bytes));
  if (data_ == nullptr) {
    return false;
  }
  capacity_ = bytes;
  return true;
}

bool FbxExpandedFile::Append(const unsigned char* bytes, std::size_t count) {
  if (count > capacity_ - size_) {
    return false;
  }
  if (count > 0) {
    std::memcpy(data_ + size_, bytes, count);
  }
  size_ += count;
  return true;
}

void FbxExpandedFile::Clear() {
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

bool FBXStructure::IsBinary(const unsigned char* data, std::size_t size) {
  return FBXBinarySyntax::Recognises(data, size);
}

bool FBXStructure::Read(const unsigned char* data, std::size_t size, FbxFirstMesh& mesh, FbxRefusal& refusal,
                        FbxExpandedFile* expanded) {
  mesh = FbxFirstMesh();
  refusal = FbxRefusal();
  FBXBinarySyntax binary(data, size);
  if (expanded != nullptr) {
    expanded->Clear();
    binary.ExpandInto(expanded);
  }
  FBXAsciiSyntax ascii(data, size);
  FBXSyntax& syntax = IsBinary(data, size) ? static_cast<FBXSyntax&>(binary) : static_cast<FBXSyntax&>(ascii);
  Collector collector(syntax);
  const bool read = syntax.Walk(collector, refusal) && collector.Resolve(mesh, refusal);
  if (expanded != nullptr && !read) {
    expanded->Clear();
  }
  return read;
}

}  // namespace moxtrell
