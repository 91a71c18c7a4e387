// Our own bounds-checked reader of an FBX file's node structure (binary 7.x or ASCII): it refuses
// what the model library cannot be trusted with, and finds the first mesh's first UV layer.
#include "media/FBXStructure.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

namespace moxtrell {

namespace {

// Only the first kSignatureSize bytes of this signature are compared. The 32-bit little-endian
// version follows them, which makes the fixed header 27 bytes.
constexpr unsigned char kBinarySignature[] = "Kaydara FBX Binary  \0\x1a";  // and a last 0
constexpr std::size_t kSignatureSize = 23;
constexpr std::size_t kBinaryHeaderSize = 27;  // the signature and the version
// Compressed arrays are inflated through this much memory, whatever size they declare.
constexpr std::size_t kInflateChunk = 64 * 1024;

// Refusal messages quote byte offsets, sizes and counts through this; they are all unsigned
// 64-bit.
std::string Decimal(std::uint64_t value) { return std::to_string(value); }

// Bytes of the file quoted in a refusal: at most 32, anything unprintable as '?'.
std::string Shown(const char* text, std::size_t size) {
  // A value of 40 bytes is cut to its first 32. A tab or any other byte outside the printable
  // range shows as '?'. The result is wrapped in single quotes.
  std::string shown = "'";
  for (std::size_t i = 0; i < size && i < 32; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    shown += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
  }
  return shown + "'";
}

std::string Shown(std::string_view text) { return Shown(text.data(), text.size()); }

// Always returns false, so a failing check can return its result directly. A later refusal
// overwrites the offset and reason of an earlier one.
bool Refuse(FbxRefusal& refusal, std::uint64_t offset, std::string reason) {
  refusal.offset = offset;
  refusal.reason = std::move(reason);
  return false;
}

// Where a property's or an array's bytes are, as either syntax keeps them.
struct ArrayRef {
  // False when the node has no array: a binary first property that is not an array type, or an
  // ASCII element that opened no '*N' scope. ReadLayers then reads nothing for it.
  bool present = false;
  std::uint64_t offset = 0;  // of the record or element, for refusals
  std::uint64_t data = 0;    // binary: the raw or compressed bytes; ASCII: the values of "a"
  std::uint64_t length = 0;
  std::uint32_t count = 0;   // the declared number of values
  char type = 0;             // binary: 'f', 'd', 'i', 'l', 'b'; ASCII: 'a'
  // Binary only: 0 for raw values, 1 for zlib-compressed ones. The walk refuses any other value,
  // so readers meet only these two.
  std::uint32_t encoding = 0;
};

// One node as a syntax reports it, parents before their children.
struct Node {
  std::string_view name;
  int level = 0;  // 1 for the file's top level
  // The byte where the record or the element's name starts, quoted in refusals.
  std::uint64_t offset = 0;
  std::uint64_t begin = 0;  // binary: the property list; ASCII: the values after the name
  // Binary: the end of the property list, not of the record. ASCII: the end of the last value seen
  // before the next name, brace or end of file.
  std::uint64_t end = 0;
  std::uint32_t count = 0;  // binary: the number of properties
  ArrayRef array;           // ASCII: an element "*N { a: ... }"
};

class Collector;

// One syntax: it walks the whole file, checking it, and reads the properties the collector asks for.
class Syntax {
 public:
  // data_ and size_ are the whole file. Every offset in Node and ArrayRef indexes into it, so the
  // buffer must stay alive through both the walk and Collector::Resolve.
  Syntax(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  virtual ~Syntax() = default;
  // Reports nodes to collector.Visit, parents before children, and returns false with a refusal at
  // the first structural fault. The reading methods below rely on the checks made here.
  virtual bool Walk(Collector& collector, FbxRefusal& refusal) = 0;
  // Property i of a node: a text (quotes removed) or an integer; false when it is neither.
  virtual bool Text(const Node& node, int index, std::string& out) const = 0;
  virtual bool Integer(const Node& node, int index, std::int64_t& out) const = 0;
  // The node's array: its first property in binary files, its "a" element in ASCII ones.
  virtual ArrayRef Array(const Node& node) const = 0;
  // The values of an array the walk has checked; false with a refusal when they are not numbers.
  virtual bool Reals(const ArrayRef& array, std::vector<double>& out, FbxRefusal& refusal) const = 0;
  virtual bool Integers(const ArrayRef& array, std::vector<std::int32_t>& out, FbxRefusal& refusal) const = 0;

 protected:
  const unsigned char* data_;
  std::size_t size_;
};

// Keeps what the loader needs as the nodes go by: every model, every mesh geometry with its
// polygon corners and first UV layer, and the object-to-object connections. Only references
// into the file are kept; values are read once the first mesh is known.
class Collector {
 public:
  // Visit must run during the walk, and Resolve only afterwards. Resolve sorts models_ and
  // geometries_, and IsModel and FindGeometry binary-search them, so calling either lookup earlier
  // gives wrong answers.
  explicit Collector(const Syntax& syntax) : syntax_(syntax) {}

  void Visit(const Node& node);
  bool Resolve(FbxFirstMesh& mesh, FbxRefusal& refusal);

 private:
  // What a node is to the collector. path_ keeps one kind per level, so a node learns its parent's
  // kind from the level above it.
  enum class Kind { Other, Objects, Connections, MeshGeometry, UVLayer };
  // References for one mesh geometry. Only the first node of each name is kept; later duplicates
  // are ignored by Visit.
  struct Layers {
    ArrayRef polygon_vertices;
    bool has_uv = false;
    std::string mapping;
    std::string reference;
    ArrayRef uv;
    ArrayRef uv_index;
  };
  struct Geometry {
    std::int64_t id = 0;
    std::int32_t layers = -1;  // into layers_, once it has a child the loader reads
  };
  // One "OO" connection: the child object's id under the parent object's id, in file order.
  struct Link {
    std::int64_t child = 0;
    std::int64_t parent = 0;
    std::uint64_t offset = 0;
  };

  Layers& CurrentLayers();
  bool IsModel(std::int64_t id) const;
  const Geometry* FindGeometry(std::int64_t id) const;
  bool CheckHierarchy(FbxRefusal& refusal);
  bool ReadLayers(const Layers& layers, FbxFirstMesh& mesh, FbxRefusal& refusal) const;

  const Syntax& syntax_;
  // Indexed by level, from 1 to kMaxNesting. Visit returns early for deeper nodes, so the index
  // stays in range.
  Kind path_[FBXStructure::kMaxNesting + 1] = {};
  std::vector<std::pair<std::int64_t, std::uint64_t>> models_;  // id, offset
  std::vector<Geometry> geometries_;
  std::vector<Layers> layers_;
  std::vector<Link> links_;  // "OO" connections, in file order
};

// Example: Objects at level 1 gets kind Objects. A level-2 "Geometry" with an integer id as
// property 0 and "Mesh" as property 2 gets MeshGeometry. Its LayerElementUV child gets UVLayer,
// and a "UV" under that fills layers.uv.
void Collector::Visit(const Node& node) {
  if (node.level > FBXStructure::kMaxNesting) {
    return;
  }
  // Nodes arrive parents first, so path_[level - 1] was last written by this node's parent.
  const Kind parent = node.level > 1 ? path_[node.level - 1] : Kind::Other;
  Kind kind = Kind::Other;
  if (node.level == 1) {
    kind = node.name == "Objects" ? Kind::Objects : node.name == "Connections" ? Kind::Connections : Kind::Other;
  } else if (parent == Kind::Objects) {
    // A Model or Geometry whose first property is not an integer is skipped entirely, together
    // with what it holds.
    std::int64_t id = 0;
    if (syntax_.Integer(node, 0, id)) {
      std::string type;
      if (node.name == "Model") {
        models_.emplace_back(id, node.offset);
      } else if (node.name == "Geometry" && syntax_.Text(node, 2, type) && type == "Mesh") {
        geometries_.push_back(Geometry{id, -1});
        kind = Kind::MeshGeometry;
      }
    }
  } else if (parent == Kind::Connections && node.name == "C") {
    std::string type;
    Link link;
    link.offset = node.offset;
    // Only object-to-object links make the model tree; "OP" ones name a property.
    if (syntax_.Text(node, 0, type) && type == "OO" && syntax_.Integer(node, 1, link.child) &&
        syntax_.Integer(node, 2, link.parent)) {
      links_.push_back(link);
    }
  } else if (parent == Kind::MeshGeometry) {
    // Only the first PolygonVertexIndex and the first LayerElementUV of a geometry count. A second
    // UV layer keeps kind Other, so none of its children are read.
    if (node.name == "PolygonVertexIndex" && !CurrentLayers().polygon_vertices.present) {
      CurrentLayers().polygon_vertices = syntax_.Array(node);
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
    } else if (node.name == "UV" && !layers.uv.present) {
      layers.uv = syntax_.Array(node);
    } else if (node.name == "UVIndex" && !layers.uv_index.present) {
      layers.uv_index = syntax_.Array(node);
    }
  }
  // Written even for Other. Otherwise the children of an unrelated node would inherit the kind an
  // earlier sibling left at this level.
  path_[node.level] = kind;
}

// Creates the geometry's Layers on first use, so a geometry with none of the children read keeps
// layers at -1. Callers run only under a MeshGeometry or UVLayer parent, which guarantees
// geometries_ is not empty.
Collector::Layers& Collector::CurrentLayers() {
  Geometry& geometry = geometries_.back();
  if (geometry.layers < 0) {
    geometry.layers = static_cast<std::int32_t>(layers_.size());
    layers_.emplace_back();
  }
  return layers_[static_cast<std::size_t>(geometry.layers)];
}

// Needs models_ sorted by (id, offset). Pairing id with offset 0 lands on the first entry with
// that id, if any.
bool Collector::IsModel(std::int64_t id) const {
  const auto at = std::lower_bound(models_.begin(), models_.end(), std::make_pair(id, std::uint64_t{0}));
  return at != models_.end() && at->first == id;
}

// Returns null for any id that is not a mesh geometry, such as a material's id, so callers skip
// such links.
const Collector::Geometry* Collector::FindGeometry(std::int64_t id) const {
  const auto at = std::lower_bound(geometries_.begin(), geometries_.end(), id,
                                   [](const Geometry& g, std::int64_t wanted) { return g.id < wanted; });
  return at != geometries_.end() && at->id == id ? &*at : nullptr;
}

bool Collector::Resolve(FbxFirstMesh& mesh, FbxRefusal& refusal) {
  // The sort orders by id, then by offset; the offset keeps equal ids in file order.
  std::sort(models_.begin(), models_.end());
  // The first geometry of an id wins, as the first model of an id does.
  std::stable_sort(geometries_.begin(), geometries_.end(),
                   [](const Geometry& a, const Geometry& b) { return a.id < b.id; });
  // The hierarchy is checked before any value is read, so a refused tree costs no array decoding.
  if (!CheckHierarchy(refusal)) {
    return false;
  }
  mesh = FbxFirstMesh();
  // The root's first model is the first one linked to the root (id 0), in the file's order.
  const Link* root_link = nullptr;
  for (const Link& link : links_) {
    // The first link in file order whose parent is 0 and whose child is a known model picks the
    // root's first model. Links to the root from non-models are passed over.
    if (link.parent == 0 && IsModel(link.child)) {
      root_link = &link;
      break;
    }
  }
  // A file with no model under the root is not refused; mesh.found simply stays false.
  if (root_link == nullptr) {
    return true;
  }
  // Scans the links in file order for the first whose parent is that model and whose child is a
  // mesh geometry. Links to other kinds of objects are passed over.
  for (const Link& link : links_) {
    if (link.parent != root_link->child) {
      continue;
    }
    const Geometry* geometry = FindGeometry(link.child);
    if (geometry == nullptr) {
      continue;
    }
    mesh.found = true;
    // found is set even for a geometry with no layers. In that case corners stays 0 and no UV
    // layer is reported.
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
  // Only model-to-model and root-to-model links make the tree. Links from models to geometries or
  // other objects are left out.
  std::vector<Link> tree;
  for (const Link& link : links_) {
    if (IsModel(link.child) && (link.parent == 0 || IsModel(link.parent))) {
      tree.push_back(link);
    }
  }
  // After sorting by child, two links naming one child sit side by side. A child listed twice is
  // refused, even when both links name the same parent.
  std::stable_sort(tree.begin(), tree.end(), [](const Link& a, const Link& b) { return a.child < b.child; });
  for (std::size_t i = 1; i < tree.size(); ++i) {
    if (tree[i].child == tree[i - 1].child) {
      return Refuse(refusal, tree[i].offset,
                    "the model " + std::to_string(tree[i].child) + " is linked to a second parent");
    }
  }
  // Sorted by parent, so each model's children form one run that lower_bound finds.
  std::stable_sort(tree.begin(), tree.end(), [](const Link& a, const Link& b) { return a.parent < b.parent; });
  // With one parent each, the models under the root form a tree: each is visited once.
  std::vector<std::pair<std::int64_t, int>> pending{{0, 0}};
  while (!pending.empty()) {
    const auto [id, depth] = pending.back();
    pending.pop_back();
    auto at = std::lower_bound(tree.begin(), tree.end(), id, [](const Link& l, std::int64_t p) { return l.parent < p; });
    for (; at != tree.end() && at->parent == id; ++at) {
      // A child is refused once it would sit at depth kMaxHierarchy + 1. The offset of its link is
      // reported.
      if (depth + 1 > FBXStructure::kMaxHierarchy) {
        return Refuse(refusal, at->offset,
                      "models nested deeper than " + std::to_string(FBXStructure::kMaxHierarchy) +
                          " levels through the connections");
      }
      pending.emplace_back(at->child, depth + 1);
    }
  }
  return true;
}

bool Collector::ReadLayers(const Layers& layers, FbxFirstMesh& mesh, FbxRefusal& refusal) const {
  // The declared count of the polygon vertex index array, whether or not its values are read
  // below.
  mesh.corners = layers.polygon_vertices.present ? layers.polygon_vertices.count : 0;
  if (!layers.has_uv) {
    return true;
  }
  mesh.has_uv_layer = true;
  FbxUVLayer& uv = mesh.uv;
  uv.mapping = layers.mapping;
  uv.reference = layers.reference;
  // Values are read only now, for the one mesh chosen. A non-numeric UV array refuses the file.
  if (layers.uv.present && !syntax_.Reals(layers.uv, uv.uvs, refusal)) {
    return false;
  }
  if (layers.uv_index.present && !syntax_.Integers(layers.uv_index, uv.index, refusal)) {
    return false;
  }
  // Only a by-control-point mapping needs the polygon vertex indices to find each corner's UV, so
  // their values are read only then. Both spellings of that mapping are accepted.
  const bool by_control_point = uv.mapping == "ByVertice" || uv.mapping == "ByVertex";
  if (by_control_point && layers.polygon_vertices.present &&
      !syntax_.Integers(layers.polygon_vertices, uv.polygon_vertices, refusal)) {
    return false;
  }
  return true;
}

// ---- Binary ----

std::uint64_t Read32(const unsigned char* p) {
  // Little-endian whatever the host: the bytes 01 02 00 00 give 513.
  return std::uint64_t{p[0]} | std::uint64_t{p[1]} << 8 | std::uint64_t{p[2]} << 16 | std::uint64_t{p[3]} << 24;
}

// The low 32 bits come first.
std::uint64_t Read64(const unsigned char* p) { return Read32(p) | Read32(p + 4) << 32; }

// Bytes per value of an array type, and 0 for anything else. The walk and Array use this to tell
// array properties from scalars.
std::size_t ElementSize(char type) {
  switch (type) {
    case 'f':
    case 'i':
      return 4;
    case 'd':
    case 'l':
      return 8;
    case 'b':
      return 1;
    default:
      return 0;
  }
}

// One property of a binary record.
struct Property {
  char type = 0;
  // The offset of the property's bytes, after its type byte and any length or array header.
  std::uint64_t data = 0;
  // For a compressed array this is the compressed size, not count times the element size.
  std::uint64_t length = 0;
  std::uint32_t count = 0;
  std::uint32_t encoding = 0;
};

class BinarySyntax : public Syntax {
 public:
  using Syntax::Syntax;
  bool Walk(Collector& collector, FbxRefusal& refusal) override;
  bool Text(const Node& node, int index, std::string& out) const override;
  bool Integer(const Node& node, int index, std::int64_t& out) const override;
  ArrayRef Array(const Node& node) const override;
  bool Reals(const ArrayRef& array, std::vector<double>& out, FbxRefusal& refusal) const override;
  bool Integers(const ArrayRef& array, std::vector<std::int32_t>& out, FbxRefusal& refusal) const override;

 private:
  // The property at p, which must end by end; false with a refusal when it does not.
  bool ReadProperty(std::uint64_t& p, std::uint64_t end, Property& property, FbxRefusal& refusal) const;
  bool PropertyAt(const Node& node, int index, Property& property) const;
  bool CheckArray(const Property& property, std::uint64_t at, FbxRefusal& refusal);
  // Inflates an array's data, checking that it gives exactly the declared bytes; into out
  // when given, else through a small buffer.
  bool Inflate(const Property& property, std::uint64_t at, unsigned char* out, FbxRefusal& refusal) const;
  bool Values(const ArrayRef& array, std::vector<unsigned char>& bytes, FbxRefusal& refusal) const;

  // Scratch output for checking compressed arrays during the walk. It is grown once to
  // kInflateChunk and overwritten on each pass; it is mutable because Inflate is const.
  mutable std::vector<unsigned char> chunk_;
};

// p advances past the property only on success. need compares against end - p, so a huge declared
// size cannot wrap around past end. Example: a raw 'i' array of 3 values takes 1 type byte, 12
// header bytes and 12 data bytes, so p moves by 25.
bool BinarySyntax::ReadProperty(std::uint64_t& p, std::uint64_t end, Property& property, FbxRefusal& refusal) const {
  const std::uint64_t at = p;
  auto need = [&](std::uint64_t bytes) { return bytes <= end - p; };
  if (!need(1)) {
    return Refuse(refusal, at, "the record's properties run past the end of its property list");
  }
  property = Property();
  property.type = static_cast<char>(data_[p]);
  p += 1;
  std::uint64_t size = 0;
  switch (property.type) {
    case 'C':
    case 'B':
      size = 1;
      break;
    case 'Y':
      size = 2;
      break;
    case 'I':
    case 'F':
      size = 4;
      break;
    case 'D':
    case 'L':
      size = 8;
      break;
    case 'S':
    case 'R':
      if (!need(4)) {
        return Refuse(refusal, at, "a text runs past the end of the record's property list");
      }
      size = Read32(data_ + p);
      p += 4;
      break;
    case 'f':
    case 'd':
    case 'i':
    case 'l':
    case 'b':
      if (!need(12)) {
        return Refuse(refusal, at, "an array runs past the end of the record's property list");
      }
      property.count = static_cast<std::uint32_t>(Read32(data_ + p));
      property.encoding = static_cast<std::uint32_t>(Read32(data_ + p + 4));
      size = Read32(data_ + p + 8);
      p += 12;
      break;
    default:
      // The refusal quotes the type byte itself, as one character.
      return Refuse(refusal, at, "unknown property type " + Shown(reinterpret_cast<const char*>(data_ + at), 1));
  }
  if (!need(size)) {
    return Refuse(refusal, at, "a property of " + Decimal(size) + " bytes runs past the end of the record's property list");
  }
  property.data = p;
  property.length = size;
  p += size;
  return true;
}

// Example: 10 'd' values must be exactly 80 raw bytes; compressed ones must inflate to exactly 80
// bytes.
bool BinarySyntax::CheckArray(const Property& property, std::uint64_t at, FbxRefusal& refusal) {
  if (property.encoding == 1) {
    return Inflate(property, at, nullptr, refusal);
  }
  if (property.encoding != 0) {
    return Refuse(refusal, at, "the array's encoding " + Decimal(property.encoding) + " is unknown");
  }
  const std::uint64_t declared = std::uint64_t{property.count} * ElementSize(property.type);
  if (property.length != declared) {
    return Refuse(refusal, at, "the array declares " + Decimal(property.count) + " values of " +
                                   Decimal(ElementSize(property.type)) + " bytes (" + Decimal(declared) +
                                   " bytes) but holds " + Decimal(property.length) + " bytes");
  }
  return true;
}

bool BinarySyntax::Inflate(const Property& property, std::uint64_t at, unsigned char* out, FbxRefusal& refusal) const {
  // count is at most 2^32 - 1 and the element size at most 8, so the product fits in 64 bits.
  const std::uint64_t declared = std::uint64_t{property.count} * ElementSize(property.type);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    return Refuse(refusal, at, "the array cannot be inflated (zlib has no memory for it)");
  }
  stream.next_in = const_cast<unsigned char*>(data_ + property.data);
  stream.avail_in = static_cast<uInt>(property.length);
  // Without out, the inflated bytes are only counted, so memory stays at kInflateChunk whatever
  // size the array declares.
  if (out == nullptr && chunk_.size() < kInflateChunk) {
    chunk_.resize(kInflateChunk);
  }
  std::uint64_t produced = 0;
  unsigned char past = 0;  // where data past the declared size shows itself
  std::string wrong;
  while (true) {
    unsigned char* target = chunk_.data();
    std::uint64_t room = kInflateChunk;
    if (out != nullptr) {
      // Once the declared size is filled, writing moves to the one-byte past. A single extra
      // inflated byte then pushes produced over declared.
      target = produced < declared ? out + produced : &past;
      // Each piece is at most kInflateChunk, so room fits zlib's unsigned int counters even for
      // huge arrays.
      room = produced < declared ? std::min<std::uint64_t>(declared - produced, kInflateChunk) : 1;
    }
    stream.next_out = target;
    stream.avail_out = static_cast<uInt>(room);
    const int result = inflate(&stream, Z_NO_FLUSH);
    produced += room - stream.avail_out;
    if (produced > declared) {
      wrong = " but its data inflates to more";
      break;
    }
    if (result == Z_STREAM_END) {
      if (produced != declared) {
        wrong = " but its data inflates to " + Decimal(produced) + " bytes";
      }
      break;
    }
    // Z_BUF_ERROR with no input left means the data ended mid-stream, and no further call could
    // make progress.
    if (result == Z_BUF_ERROR && stream.avail_in == 0) {
      wrong = " but its compressed data stops after " + Decimal(produced) + " bytes, before its stream ends";
      break;
    }
    if (result != Z_OK) {
      // inflateEnd runs on every exit after a successful inflateInit, so zlib's state is released.
      inflateEnd(&stream);
      const std::string why = stream.msg != nullptr ? stream.msg : "damaged data";
      return Refuse(refusal, at, "the array's compressed data is damaged (zlib: " + why + ")");
    }
  }
  inflateEnd(&stream);
  if (!wrong.empty()) {
    return Refuse(refusal, at, "the array declares " + Decimal(property.count) + " values of " +
                                   Decimal(ElementSize(property.type)) + " bytes (" + Decimal(declared) + " bytes)" +
                                   wrong);
  }
  return true;
}

// Example: for version 7400, field is 4 and head is 13 bytes: end offset, property count, list
// length and a one-byte name size. sentinel, the end record closing a record's nested records, is
// as long as a header.
bool BinarySyntax::Walk(Collector& collector, FbxRefusal& refusal) {
  const std::uint64_t version = Read32(data_ + kSignatureSize);
  // From version 7.5 on, record fields are 64-bit and the end record is 25 bytes long.
  const bool wide = version >= 7500;
  const std::uint64_t field = wide ? 8 : 4;
  const std::uint64_t head = 3 * field + 1;
  const std::uint64_t sentinel = head;
  const std::uint64_t size = size_;
  struct Open {
    std::uint64_t end;       // the record's end
    std::uint64_t children;  // where its nested records end: its end record follows
  };
  std::vector<Open> open;
  // Records start right after the 27-byte header that IsBinary required.
  std::uint64_t p = kBinaryHeaderSize;
  while (true) {
    // On reaching the innermost open record's end record, p jumps to that record's end. The end
    // record's own bytes are not parsed.
    if (!open.empty() && p == open.back().children) {
      p = open.back().end;
      open.pop_back();
      continue;
    }
    // A top-level record may reach the end of the file. A nested one may reach only where its
    // parent's end record starts.
    const std::uint64_t limit = open.empty() ? size : open.back().children;
    if (limit - p < head) {
      if (open.empty()) {
        // The end of the top level without an end record: what follows is no record.
        return true;
      }
      return Refuse(refusal, p, "a record's header runs past the end of the record holding it (byte " +
                                    Decimal(open.back().end) + ")");
    }
    const unsigned char* at = data_ + p;
    const std::uint64_t end = wide ? Read64(at) : Read32(at);
    const std::uint64_t count = wide ? Read64(at + 8) : Read32(at + 4);
    const std::uint64_t list = wide ? Read64(at + 16) : Read32(at + 8);
    // The name size is a single byte, so names are at most 255 bytes long.
    const std::uint64_t name_size = at[3 * field];
    if (end == 0 && open.empty()) {
      // The top level's end record; the footer follows.
      return true;
    }
    if (end > limit) {
      if (open.empty()) {
        return Refuse(refusal, p, "the record ends at byte " + Decimal(end) + ", out of range of the file's " +
                                      Decimal(size) + " bytes");
      }
      return Refuse(refusal, p, "the record ends at byte " + Decimal(end) +
                                    ", past the end of the records nested in the one holding it (byte " +
                                    Decimal(limit) + ")");
    }
    // end is at most limit here, and p + head + name_size stays far below 64-bit overflow because
    // p is below limit.
    if (end < p + head + name_size) {
      return Refuse(refusal, p, "the record ends at byte " + Decimal(end) + ", before its own header and name do");
    }
    const int level = static_cast<int>(open.size()) + 1;
    if (level > FBXStructure::kMaxNesting) {
      return Refuse(refusal, p, "records nested deeper than " + std::to_string(FBXStructure::kMaxNesting) + " levels");
    }
    const std::uint64_t begin = p + head + name_size;
    // Compared as list > end - begin, so no sum can overflow.
    if (list > end - begin) {
      return Refuse(refusal, p, "the record's property list of " + Decimal(list) + " bytes runs past its end (byte " +
                                    Decimal(end) + ")");
    }
    Node node;
    node.name = std::string_view(reinterpret_cast<const char*>(at + head), name_size);
    node.level = level;
    node.offset = p;
    node.begin = begin;
    node.end = begin + list;
    std::uint64_t q = begin;
    // Every property is read and every array checked here. PropertyAt, Values and the collector
    // can then reread them without bounds checks of their own.
    for (std::uint64_t i = 0; i < count; ++i) {
      Property property;
      const std::uint64_t property_at = q;
      if (!ReadProperty(q, node.end, property, refusal)) {
        return false;
      }
      if (ElementSize(property.type) != 0 && !CheckArray(property, property_at, refusal)) {
        return false;
      }
    }
    // Clamped to fit node.count, which PropertyAt compares indexes against.
    node.count = count > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                                     : static_cast<std::uint32_t>(count);
    // Visited before its nested records are walked, so the collector sees parents first.
    collector.Visit(node);
    // A record whose property list reaches its end has no nested records and no end record.
    if (node.end == end) {
      p = end;
      continue;
    }
    // Nested records, then an end record.
    if (end - node.end < sentinel) {
      return Refuse(refusal, p, "the record's nested records leave no room for their end record");
    }
    // Nested records must stop where the end record, sentinel bytes before the record's end,
    // begins.
    open.push_back(Open{end, end - sentinel});
    p = node.end;
  }
}

// Reads again from the start of the list up to index, so reaching property i costs i + 1 reads.
// Refusals are ignored because the walk already checked these bytes.
bool BinarySyntax::PropertyAt(const Node& node, int index, Property& property) const {
  if (index < 0 || static_cast<std::uint32_t>(index) >= node.count) {
    return false;
  }
  std::uint64_t p = node.begin;
  FbxRefusal ignored;
  for (int i = 0; i <= index; ++i) {
    if (!ReadProperty(p, node.end, property, ignored)) {
      return false;
    }
  }
  return true;
}

bool BinarySyntax::Text(const Node& node, int index, std::string& out) const {
  Property property;
  // Only 'S' counts as text; raw 'R' data does not, even when it is printable.
  if (!PropertyAt(node, index, property) || property.type != 'S') {
    return false;
  }
  out.assign(reinterpret_cast<const char*>(data_ + property.data), property.length);
  return true;
}

bool BinarySyntax::Integer(const Node& node, int index, std::int64_t& out) const {
  Property property;
  if (!PropertyAt(node, index, property)) {
    return false;
  }
  const unsigned char* p = data_ + property.data;
  switch (property.type) {
    case 'Y':
      // 'Y' is a signed 16-bit value: the bytes FF FF give -1.
      out = static_cast<std::int16_t>(p[0] | p[1] << 8);
      return true;
    case 'I':
      out = static_cast<std::int32_t>(static_cast<std::uint32_t>(Read32(p)));
      return true;
    case 'L':
      out = static_cast<std::int64_t>(Read64(p));
      return true;
    // 'D' and 'F' are never integers here, even when they hold whole numbers.
    default:
      return false;
  }
}

ArrayRef BinarySyntax::Array(const Node& node) const {
  ArrayRef array;
  Property property;
  // Only the first property is looked at, and it must be an array type. The node's offset is used
  // in refusals about its values.
  if (!PropertyAt(node, 0, property) || ElementSize(property.type) == 0) {
    return array;
  }
  array.present = true;
  array.offset = node.offset;
  array.data = property.data;
  array.length = property.length;
  array.count = property.count;
  array.type = property.type;
  array.encoding = property.encoding;
  return array;
}

bool BinarySyntax::Values(const ArrayRef& array, std::vector<unsigned char>& bytes, FbxRefusal& refusal) const {
  // The walk checked the declared size against the data, so it is the size of what is there.
  bytes.resize(std::size_t{array.count} * ElementSize(array.type));
  if (array.encoding == 0) {
    if (!bytes.empty()) {
      std::memcpy(bytes.data(), data_ + array.data, bytes.size());
    }
    return true;
  }
  Property property;
  property.type = array.type;
  property.data = array.data;
  property.length = array.length;
  property.count = array.count;
  property.encoding = array.encoding;
  // Compressed values inflate straight into bytes, and Inflate checks once more that exactly the
  // declared size comes out.
  return Inflate(property, array.offset, bytes.data(), refusal);
}

bool BinarySyntax::Reals(const ArrayRef& array, std::vector<double>& out, FbxRefusal& refusal) const {
  if (array.type != 'd' && array.type != 'f') {
    return Refuse(refusal, array.offset, "the array holds no real numbers");
  }
  std::vector<unsigned char> bytes;
  if (!Values(array, bytes, refusal)) {
    return false;
  }
  out.resize(array.count);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (array.type == 'd') {
      std::memcpy(&out[i], bytes.data() + 8 * i, 8);
    } else {
      float value = 0.0f;
      std::memcpy(&value, bytes.data() + 4 * i, 4);
      // 'f' values are widened to double, so both array types give the same output.
      out[i] = value;
    }
  }
  return true;
}

bool BinarySyntax::Integers(const ArrayRef& array, std::vector<std::int32_t>& out, FbxRefusal& refusal) const {
  if (array.type != 'i' && array.type != 'l') {
    return Refuse(refusal, array.offset, "the array holds no integers");
  }
  std::vector<unsigned char> bytes;
  if (!Values(array, bytes, refusal)) {
    return false;
  }
  out.resize(array.count);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (array.type == 'i') {
      std::memcpy(&out[i], bytes.data() + 4 * i, 4);
    } else {
      std::int64_t value = 0;
      std::memcpy(&value, bytes.data() + 8 * i, 8);
      // Past the 32-bit range no index names anything: -1 is refused where it is used.
      const bool fits = value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
      out[i] = fits ? static_cast<std::int32_t>(value) : -1;
    }
  }
  return true;
}

// ---- ASCII ----

enum class TokenKind { Name, Value, Comma, Open, Close, End };

struct Token {
  TokenKind kind = TokenKind::End;
  // A quoted value keeps its quotes here; ValueAt strips them.
  std::uint64_t begin = 0;  // a name without its ':'
  std::uint64_t end = 0;
};

class AsciiSyntax : public Syntax {
 public:
  using Syntax::Syntax;
  bool Walk(Collector& collector, FbxRefusal& refusal) override;
  bool Text(const Node& node, int index, std::string& out) const override;
  bool Integer(const Node& node, int index, std::int64_t& out) const override;
  // The walk fills node.array only when an array element's scope closes, so other elements return
  // an ArrayRef that is not present.
  ArrayRef Array(const Node& node) const override { return node.array; }
  bool Reals(const ArrayRef& array, std::vector<double>& out, FbxRefusal& refusal) const override;
  bool Integers(const ArrayRef& array, std::vector<std::int32_t>& out, FbxRefusal& refusal) const override;

 private:
  // The token at p, before end; false with a refusal for a text whose quote is not closed or
  // a ':' that follows no name.
  bool Next(std::uint64_t& p, std::uint64_t end, Token& token, FbxRefusal& refusal) const;
  // Checks an array's declared size against its values, once its scope is closed.
  bool CloseArray(Node& element, FbxRefusal& refusal) const;
  // Value number index of a node (commas between them), without quotes.
  bool ValueAt(const Node& node, int index, std::string_view& out) const;
  std::string_view View(const Token& token) const {
    return std::string_view(reinterpret_cast<const char*>(data_ + token.begin), token.end - token.begin);
  }
  template <typename Number>
  bool Numbers(const ArrayRef& array, std::vector<Number>& out, FbxRefusal& refusal) const;
};

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// These characters end an unquoted value. ';' also starts a comment, and '"' starts a quoted
// value.
bool IsSpecial(unsigned char c) { return c == '{' || c == '}' || c == ',' || c == ':' || c == '"' || c == ';'; }

// Examples: Model: gives a Name "Model" with p past the colon. "Mesh" in quotes gives a Value with
// its quotes. -1.5 gives a Value. Version : 1 gives a Value "Version" and then a refusal at the
// ':'. There are no escapes: the next quote closes a text.
bool AsciiSyntax::Next(std::uint64_t& p, std::uint64_t end, Token& token, FbxRefusal& refusal) const {
  while (p < end) {
    if (IsSpace(data_[p])) {
      ++p;
    } else if (data_[p] == ';') {
      // A comment, to the end of the line.
      while (p < end && data_[p] != '\n') {
        ++p;
      }
    } else {
      break;
    }
  }
  token = Token();
  token.begin = p;
  token.end = p;
  // At end an End token comes back, empty and at p.
  if (p >= end) {
    return true;
  }
  const unsigned char c = data_[p];
  if (c == '{' || c == '}' || c == ',') {
    token.kind = c == '{' ? TokenKind::Open : c == '}' ? TokenKind::Close : TokenKind::Comma;
    token.end = ++p;
    return true;
  }
  if (c == ':') {
    return Refuse(refusal, p, "a ':' that follows no name");
  }
  token.kind = TokenKind::Value;
  if (c == '"') {
    const void* close = std::memchr(data_ + p + 1, '"', end - p - 1);
    if (close == nullptr) {
      return Refuse(refusal, p, "a text in quotes that is not closed");
    }
    // p moves just past the closing quote.
    p = static_cast<std::uint64_t>(static_cast<const unsigned char*>(close) - data_) + 1;
    token.end = p;
    return true;
  }
  while (p < end && !IsSpace(data_[p]) && !IsSpecial(data_[p])) {
    ++p;
  }
  token.end = p;
  // Only a colon right after the run makes it a name; whitespace before the colon does not.
  if (p < end && data_[p] == ':') {
    token.kind = TokenKind::Name;
    ++p;
  }
  return true;
}

// Example: for Vertices: *3 { a: 1,2,3 }, the '{' opens a quiet array scope. a: starts counting at
// the byte after its colon, and the three values give count 3. The '}' checks 3 against *3, then
// reports Vertices with its array.
bool AsciiSyntax::Walk(Collector& collector, FbxRefusal& refusal) {
  // A scope opened by an element. An array's element ("Name: *N { a: ... }") is reported when
  // its scope closes, once the number of its values is known; nothing inside it is reported.
  struct Scope {
    std::uint64_t open = 0;
    Node element;
    bool array = false;
    bool quiet = false;     // an array's scope or one inside it
    bool counting = false;  // in the array's "a" element
  };
  std::vector<Scope> scopes;
  // The element whose values are still being read. It is reported by finish or at its '{'.
  Node element;
  bool in_element = false;
  bool first_value = false;
  std::uint64_t p = 0;
  auto quiet = [&] { return !scopes.empty() && scopes.back().quiet; };
  // Reports the pending element unless it sits in a quiet scope, then stops counting. A name, a
  // '}' or the end of the file each ends the element that was open.
  auto finish = [&] {
    if (in_element && !quiet()) {
      collector.Visit(element);
    }
    in_element = false;
    if (!scopes.empty()) {
      scopes.back().counting = false;
    }
  };
  while (true) {
    Token token;
    if (!Next(p, size_, token, refusal)) {
      return false;
    }
    switch (token.kind) {
      case TokenKind::Name: {
        finish();
        const int level = static_cast<int>(scopes.size()) + 1;
        if (level > FBXStructure::kMaxNesting) {
          return Refuse(refusal, token.begin,
                        "scopes nested deeper than " + std::to_string(FBXStructure::kMaxNesting) + " levels");
        }
        element = Node();
        element.name = View(token);
        element.level = level;
        element.offset = token.begin;
        element.begin = element.end = p;
        in_element = true;
        first_value = true;
        // Only the first "a" in an array scope is counted. A later "a" starts an element whose
        // values add nothing.
        if (!scopes.empty() && scopes.back().array && element.name == "a" && !scopes.back().element.array.present) {
          ArrayRef& array = scopes.back().element.array;
          array.present = true;
          array.data = p;
          scopes.back().counting = true;
        }
        break;
      }
      case TokenKind::Value:
        if (!in_element) {
          // A name cut off by the end of the file: a file still being written, most likely.
          if (token.end == size_ && !scopes.empty()) {
            return Refuse(refusal, token.begin, "unexpected end of file: the scope opened at byte " +
                                                    Decimal(scopes.back().open) + " is not closed");
          }
          return Refuse(refusal, token.begin, "unexpected token " + Shown(View(token)) + ", expected a name followed by ':'");
        }
        // The element's range starts at its first value, so ValueAt scans values only.
        if (first_value) {
          element.begin = token.begin;
          first_value = false;
        }
        element.end = token.end;
        if (!scopes.empty() && scopes.back().counting) {
          ArrayRef& array = scopes.back().element.array;
          // Refuses rather than lets the 32-bit count wrap around.
          if (array.count == std::numeric_limits<std::uint32_t>::max()) {
            return Refuse(refusal, token.begin, "an array of more than " + Decimal(array.count) + " values");
          }
          ++array.count;
          // The range runs from after "a:" to the end of the latest value. Numbers later
          // re-tokenises exactly this range.
          array.length = token.end - array.data;
        }
        break;
      case TokenKind::Comma:
        if (!in_element) {
          return Refuse(refusal, token.begin, "unexpected ',', expected a name followed by ':'");
        }
        break;
      case TokenKind::Open: {
        if (!in_element) {
          return Refuse(refusal, token.begin, "unexpected '{', expected a name followed by ':'");
        }
        Scope scope;
        scope.open = token.begin;
        scope.element = element;
        std::string_view first;
        // An element whose first value starts with '*' opens an array scope, and it is reported at
        // its '}' rather than here.
        scope.array = ValueAt(element, 0, first) && !first.empty() && first[0] == '*';
        // Quietness is inherited, so nothing nested inside an array's scope is ever reported.
        scope.quiet = scope.array || quiet();
        if (!scope.quiet) {
          collector.Visit(element);
        }
        in_element = false;
        if (!scopes.empty()) {
          scopes.back().counting = false;
        }
        scopes.push_back(scope);
        break;
      }
      case TokenKind::Close: {
        finish();
        if (scopes.empty()) {
          return Refuse(refusal, token.begin, "a '}' that closes no scope");
        }
        Scope scope = scopes.back();
        scopes.pop_back();
        // CloseArray is the only place the declared size meets the counted values, so a mismatch
        // refuses the whole file.
        if (scope.array && !CloseArray(scope.element, refusal)) {
          return false;
        }
        // After the pop, quiet() describes the parent scope. An array element inside another
        // array's scope stays unreported.
        if (scope.array && !quiet()) {
          collector.Visit(scope.element);
        }
        break;
      }
      case TokenKind::End:
        finish();
        if (!scopes.empty()) {
          return Refuse(refusal, size_, "unexpected end of file: the scope opened at byte " +
                                            Decimal(scopes.back().open) + " is not closed");
        }
        return true;
    }
  }
}

// Example: *3 skips the '*' and parses 3. *3x, * and *-3 are refused as not a number.
bool AsciiSyntax::CloseArray(Node& element, FbxRefusal& refusal) const {
  std::string_view first;
  ValueAt(element, 0, first);
  std::uint64_t declared = 0;
  const auto parsed = std::from_chars(first.data() + 1, first.data() + first.size(), declared);
  if (parsed.ec != std::errc() || parsed.ptr != first.data() + first.size()) {
    return Refuse(refusal, element.offset, "the array's size " + Shown(first) + " is not a number");
  }
  ArrayRef& array = element.array;
  if (declared != array.count) {
    return Refuse(refusal, element.offset,
                  "the array declares " + Decimal(declared) + " values and holds " + Decimal(array.count));
  }
  // An array scope without an "a" element passes only when it declares 0 values. It is then
  // present with no values.
  array.present = true;
  array.offset = element.offset;
  array.type = 'a';
  return true;
}

// Counts Value tokens only, so commas are skipped, and one pair of surrounding quotes is stripped.
// Example: for C: "OO", 5, 0, index 0 gives OO and index 2 gives 0.
bool AsciiSyntax::ValueAt(const Node& node, int index, std::string_view& out) const {
  std::uint64_t p = node.begin;
  FbxRefusal ignored;
  int at = 0;
  Token token;
  while (Next(p, node.end, token, ignored) && token.kind != TokenKind::End) {
    if (token.kind != TokenKind::Value) {
      continue;
    }
    if (at++ == index) {
      out = View(token);
      if (out.size() >= 2 && out.front() == '"' && out.back() == '"') {
        out = out.substr(1, out.size() - 2);
      }
      return true;
    }
  }
  return false;
}

bool AsciiSyntax::Text(const Node& node, int index, std::string& out) const {
  std::string_view value;
  if (!ValueAt(node, index, value)) {
    return false;
  }
  out.assign(value.data(), value.size());
  return true;
}

// The whole value must parse, so 12.0 and OO both give false.
bool AsciiSyntax::Integer(const Node& node, int index, std::int64_t& out) const {
  std::string_view value;
  if (!ValueAt(node, index, value) || value.empty()) {
    return false;
  }
  const auto parsed = std::from_chars(value.data(), value.data() + value.size(), out);
  return parsed.ec == std::errc() && parsed.ptr == value.data() + value.size();
}

// Re-tokenises the range the walk recorded for the "a" element. For int32, a value outside 32 bits
// fails from_chars and is refused, whereas the binary syntax maps it to -1.
template <typename Number>
bool AsciiSyntax::Numbers(const ArrayRef& array, std::vector<Number>& out, FbxRefusal& refusal) const {
  out.clear();
  out.reserve(array.count);
  std::uint64_t p = array.data;
  const std::uint64_t end = array.data + array.length;
  Token token;
  while (Next(p, end, token, refusal) && token.kind != TokenKind::End) {
    if (token.kind != TokenKind::Value) {
      continue;
    }
    const std::string_view text = View(token);
    Number value{};
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
      return Refuse(refusal, token.begin, "the value " + Shown(text) + " of the array at byte " +
                                              Decimal(array.offset) + " is not " +
                                              (std::is_integral<Number>::value ? "a 32-bit integer" : "a number"));
    }
    out.push_back(value);
  }
  return true;
}

bool AsciiSyntax::Reals(const ArrayRef& array, std::vector<double>& out, FbxRefusal& refusal) const {
  return Numbers(array, out, refusal);
}

bool AsciiSyntax::Integers(const ArrayRef& array, std::vector<std::int32_t>& out, FbxRefusal& refusal) const {
  return Numbers(array, out, refusal);
}

}  // namespace

// Requires the full 27-byte header as well as the signature, because Walk reads the version right
// after it.
bool FBXStructure::IsBinary(const unsigned char* data, std::size_t size) {
  return size >= kBinaryHeaderSize && std::memcmp(data, kBinarySignature, kSignatureSize) == 0;
}

// Any data that does not start with the binary signature is read as ASCII. An empty buffer gives
// no nodes and is not refused; mesh.found stays false.
bool FBXStructure::Read(const unsigned char* data, std::size_t size, FbxFirstMesh& mesh, FbxRefusal& refusal) {
  mesh = FbxFirstMesh();
  refusal = FbxRefusal();
  BinarySyntax binary(data, size);
  AsciiSyntax ascii(data, size);
  Syntax& syntax = IsBinary(data, size) ? static_cast<Syntax&>(binary) : static_cast<Syntax&>(ascii);
  Collector collector(syntax);
  // Resolve runs only after a walk that refused nothing, so every reference it follows was
  // checked.
  return syntax.Walk(collector, refusal) && collector.Resolve(mesh, refusal);
}

}  // namespace moxtrell
