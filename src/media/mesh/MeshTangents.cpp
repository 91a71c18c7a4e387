// Tangents and bitangents of a triangle list, the same on any number of threads, smoothed over the
// corners that share a position; and the check that an index list names only vertices it has.
#include "media/mesh/MeshTangents.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "jobs/ParallelJobs.h"

namespace moxtrell {

using namespace math;

namespace {
void AddTo(XMFLOAT3& target, const XMFLOAT3& value) {
  target.x += value.x;
  target.y += value.y;
  target.z += value.z;
}

// The index positions whose vertices share one position, each group in index order. Equal
// means equal as floats: -0 and 0 meet, and a position with a NaN meets none, not even itself.
struct PositionGroups {
  // Group g's members are members[first[g]] up to members[first[g + 1]], in index order.
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> members;
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
};

struct PositionKey {
  std::uint32_t x, y, z;
  bool operator==(const PositionKey& other) const { return x == other.x && y == other.y && z == other.z; }
};

std::uint64_t Hash(const PositionKey& key) {
  std::uint64_t h = key.x * 0x9E3779B97F4A7C15ull;
  h ^= (h >> 29) + key.y * 0xBF58476D1CE4E5B9ull;
  h ^= (h >> 31) + key.z * 0x94D049BB133111EBull;
  return h ^ (h >> 32);
}

std::uint32_t FloatBits(const float& value) {
  // -0 + 0 is +0, so both zeros give one key.
  const float positive_zero = value + 0.0f;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &positive_zero, sizeof(bits));
  return bits;
}

// Open addressing with each key in its slot, kept at most half full: a probe finds its key or
// a free slot within a few steps, touching one slot each, and no memory is allocated per key.
class PositionTable {
 public:
  PositionTable() : slots_(1024) {}
  // The group of the key, a new one (numbered in order of first sight) when it is new.
  std::uint32_t Find(const PositionKey& key) {
    Slot& slot = SlotOf(key);
    if (slot.group == PositionGroups::kNone) {
      slot.key = key;
      slot.group = count_++;
      if (2 * count_ > slots_.size()) {
        Grow();
      }
      return count_ - 1;
    }
    return slot.group;
  }

 private:
  struct Slot {
    PositionKey key{0, 0, 0};
    std::uint32_t group = PositionGroups::kNone;
  };
  Slot& SlotOf(const PositionKey& key) {
    const std::uint64_t mask = slots_.size() - 1;
    std::uint64_t at = Hash(key) & mask;
    while (slots_[at].group != PositionGroups::kNone && !(slots_[at].key == key)) {
      at = (at + 1) & mask;
    }
    return slots_[at];
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.group != PositionGroups::kNone) {
        SlotOf(slot.key) = slot;
      }
    }
  }
  std::vector<Slot> slots_;
  std::uint32_t count_ = 0;
};

// A corner of a triangle with its position's key, by its place in the index list.
struct Corner {
  std::uint32_t at;
  PositionKey key;
};

// On several threads the positions are split by their hash into this many parts, each grouped
// apart from the others, and the triangles into as many ranges of the index list. Each group's
// sums are its own (no group spans two parts, and no two groups share a vertex), so they never
// depend on the split nor on how many threads share the work.
constexpr std::size_t kParts = 8;
// Below this many corners for each thread, starting threads costs more than it saves.
constexpr std::size_t kCornersPerThread = 16384;

std::size_t PartOf(const PositionKey& key, const std::size_t& parts) {
  return parts == 1 ? 0 : static_cast<std::size_t>((Hash(key) * 0xD6E8FEB86659FD93ull) >> 61);
}
static_assert(kParts == 8, "a part is named by three bits of a key's hash, mixed again apart from the table's");

// Range r's corners of part p, in index order, at lists[r][p].
using CornerLists = std::vector<Corner>[kParts][kParts];

// One part's corners, met in index order (range by range), by position. Beside the groups,
// walk gives each corner's group in that order.
PositionGroups GroupCorners(const CornerLists& lists, const std::size_t& part, std::vector<std::uint32_t>& walk) {
  PositionTable table;
  std::vector<std::uint32_t> sizes;
  std::size_t count = 0;
  for (std::size_t r = 0; r < kParts; ++r) {
    count += lists[r][part].size();
  }
  walk.clear();
  walk.reserve(count);
  for (std::size_t r = 0; r < kParts; ++r) {
    for (const Corner& corner : lists[r][part]) {
      const std::uint32_t g = table.Find(corner.key);
      if (g == sizes.size()) {
        sizes.push_back(0);
      }
      walk.push_back(g);
      ++sizes[g];
    }
  }
  PositionGroups groups;
  groups.first.resize(sizes.size() + 1);
  groups.first[0] = 0;
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    groups.first[g + 1] = groups.first[g] + sizes[g];
  }
  groups.members.resize(groups.first.back());
  std::vector<std::uint32_t>& filled = sizes;
  std::copy(groups.first.begin(), groups.first.end() - 1, filled.begin());
  std::size_t e = 0;
  for (std::size_t r = 0; r < kParts; ++r) {
    for (const Corner& corner : lists[r][part]) {
      groups.members[filled[walk[e++]]++] = corner.at;
    }
  }
  return groups;
}

// Every index names a vertex of its own.
bool NamesEachVertexOnce(const std::vector<int>& indices, const std::size_t& vertex_count) {
  // Loaders hand over one vertex per corner in order: that needs no record of what was named.
  std::size_t in_order = 0;
  while (in_order < indices.size() && indices[in_order] == static_cast<int>(in_order)) {
    ++in_order;
  }
  if (in_order == indices.size()) {
    return true;
  }
  std::vector<bool> named(vertex_count, false);
  for (const int& index : indices) {
    if (named[static_cast<std::size_t>(index)]) {
      return false;
    }
    named[static_cast<std::size_t>(index)] = true;
  }
  return true;
}

bool Finite(const XMFLOAT3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Member a of a group of k, each naming a vertex of its own, is first added the copies of the
// members before it (c_1 .. c_a-1) and its own value then becomes its copy c_a; after that it
// is added the copies of the members after it. So its end value is c_a + c_a+1 + ... + c_k,
// summed in that order, and c_a is its own value + c_1 + ... + c_a-1: the same sums as the
// walk over the index list, member by member, in a small list of the group's own.
// Tangent and bitangent side by side, padded so that one addition adds all six at once (each
// component still sums its own terms in the same order).
struct alignas(32) Pair {
  float v[8];
  void Add(const Pair& other) {
    for (int c = 0; c < 8; ++c) {
      v[c] += other.v[c];
    }
  }
};

// One group of k members; copies is room of the caller's. A sum that overflowed (a vertex named
// by many triangles doubles its sum with each of them, so a fan of some hundred triangles
// around one vertex overflows) is dropped, never handed on as infinities.
void SmoothDistinct(std::vector<Vertex>& vertices, const std::vector<int>& indices, const std::uint32_t* members,
                    const std::uint32_t& k, std::vector<Pair>& copies) {
  if (k < 2) {
    return;
  }
  copies.resize(k);
  for (std::uint32_t a = 0; a < k; ++a) {
    const Vertex& v = vertices[indices[members[a]]];
    Pair c{{v.tangent.x, v.tangent.y, v.tangent.z, v.bitangent.x, v.bitangent.y, v.bitangent.z, 0.0f, 0.0f}};
    for (std::uint32_t b = 0; b < a; ++b) {
      c.Add(copies[b]);
    }
    copies[a] = c;
  }
  for (std::uint32_t a = 0; a < k; ++a) {
    Pair end = copies[a];
    for (std::uint32_t b = a + 1; b < k; ++b) {
      end.Add(copies[b]);
    }
    Vertex& v = vertices[indices[members[a]]];
    v.tangent = XMFLOAT3(end.v[0], end.v[1], end.v[2]);
    v.bitangent = XMFLOAT3(end.v[3], end.v[4], end.v[5]);
    if (!Finite(v.tangent) || !Finite(v.bitangent)) {
      v.tangent = XMFLOAT3(0.0f, 0.0f, 0.0f);
      v.bitangent = XMFLOAT3(0.0f, 0.0f, 0.0f);
    }
  }
}

// The walk itself, for index lists that name a vertex more than once: such a vertex takes
// the additions meant for each of its index positions. The walk goes over one part's corners
// in index order; other parts' groups hold none of its vertices.
void SmoothShared(std::vector<Vertex>& vertices, const std::vector<int>& indices, const PositionGroups& groups,
                  const CornerLists& lists, const std::size_t& part, const std::vector<std::uint32_t>& walk) {
  std::size_t e = 0;
  for (std::size_t r = 0; r < kParts; ++r) {
    for (const Corner& corner : lists[r][part]) {
      const std::uint32_t g = walk[e++];
      const std::uint32_t j = corner.at;
      const Vertex& v = vertices[indices[j]];
      const XMFLOAT3 tangent = v.tangent;
      const XMFLOAT3 bitangent = v.bitangent;
      for (std::uint32_t m = groups.first[g]; m < groups.first[g + 1]; ++m) {
        const std::uint32_t i = groups.members[m];
        if (i == j) {
          continue;
        }
        Vertex& w = vertices[indices[i]];
        AddTo(w.tangent, tangent);
        AddTo(w.bitangent, bitangent);
      }
    }
  }
}

// Each triangle's tangent and bitangent on its three vertices, for the triangles of the index
// positions from up to to; each corner whose position is a number is handed to corner.
template <typename Each>
void TriangleTangents(std::vector<Vertex>& vertices, const std::vector<int>& indices, const std::size_t& from,
                      const std::size_t& to, Each&& corner) {
  for (std::size_t k = from; k < to; k += 3) {
    Vertex& a = vertices[indices[k]];
    Vertex& b = vertices[indices[k + 1]];
    Vertex& c = vertices[indices[k + 2]];
    const XMFLOAT3 e1(b.position.x - a.position.x, b.position.y - a.position.y, b.position.z - a.position.z);
    const XMFLOAT3 e2(c.position.x - a.position.x, c.position.y - a.position.y, c.position.z - a.position.z);
    const float du1 = b.tex_coords.x - a.tex_coords.x;
    const float dv1 = b.tex_coords.y - a.tex_coords.y;
    const float du2 = c.tex_coords.x - a.tex_coords.x;
    const float dv2 = c.tex_coords.y - a.tex_coords.y;
    const float determinant = du1 * dv2 - du2 * dv1;
    const float r = determinant != 0.0f ? 1.0f / determinant : 0.0f;
    XMFLOAT3 tangent((dv2 * e1.x - dv1 * e2.x) * r, (dv2 * e1.y - dv1 * e2.y) * r, (dv2 * e1.z - dv1 * e2.z) * r);
    XMFLOAT3 bitangent((du1 * e2.x - du2 * e1.x) * r, (du1 * e2.y - du2 * e1.y) * r,
                       (du1 * e2.z - du2 * e1.z) * r);
    // Texture coordinates without area (every mesh without them), so close to none that the
    // division overflows, or not numbers at all give no direction: zero rather than
    // infinities or NaN, which would spread through the smoothing pass into every vertex
    // sharing a position.
    if (!Finite(tangent) || !Finite(bitangent)) {
      tangent = XMFLOAT3(0.0f, 0.0f, 0.0f);
      bitangent = XMFLOAT3(0.0f, 0.0f, 0.0f);
    }
    std::size_t at = k;
    for (Vertex* vertex : {&a, &b, &c}) {
      vertex->tangent = tangent;
      vertex->bitangent = bitangent;
      const XMFLOAT4& p = vertex->position;
      if (!std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z)) {
        corner(Corner{static_cast<std::uint32_t>(at), PositionKey{FloatBits(p.x), FloatBits(p.y), FloatBits(p.z)}});
      }
      ++at;
    }
  }
}

}  // namespace

bool IndicesInRange(const std::vector<int>& indices, const std::size_t& vertex_count) {
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertex_count) {
      Log(LogSeverity::Error, "The index " + std::to_string(indices[i]) + " at position " + std::to_string(i) +
                                  " does not name one of the " + std::to_string(vertex_count) +
                                  " vertices, the vertex buffer is left as it was");
      return false;
    }
  }
  return true;
}

bool CalculateTangents(std::vector<Vertex>& vertices, const std::vector<int>& indices) {
  const std::size_t n = indices.size();
  if (n % 3 != 0) {
    Log(LogSeverity::Error,
        "Could not calculate tangents for a given vertex buffer, this is according to the indices size\n"
        "        Triangle list topology can be used to prevent this (Given the right indices are used)");
    return false;
  }
  if (!IndicesInRange(indices, vertices.size())) {
    return false;
  }
  // Small meshes (polygons updated every frame) stay on this thread. On one thread there is a
  // single part: the split only pays for itself when the parts are summed at once.
  const std::size_t threads = std::min(std::max<std::size_t>(1, n / kCornersPerThread), CoreCount());
  const std::size_t parts = threads > 1 ? kParts : 1;
  // A vertex named by several triangles keeps the last one's values, so such lists take their
  // triangles in order on one thread.
  const bool each_once = NamesEachVertexOnce(indices, vertices.size());
  const std::size_t triangles = n / 3;
  const auto range = [&](const std::size_t& r) { return 3 * (triangles * r / parts); };
  CornerLists lists;
  RunJobs(
      parts,
      [&](std::size_t r) {
        std::vector<Corner> mine[kParts];
        const std::size_t expected = (range(r + 1) - range(r)) / parts;
        for (std::size_t p = 0; p < parts; ++p) {
          mine[p].reserve(expected + expected / 4);
        }
        TriangleTangents(vertices, indices, range(r), range(r + 1),
                         [&](const Corner& corner) { mine[PartOf(corner.key, parts)].push_back(corner); });
        for (std::size_t p = 0; p < parts; ++p) {
          lists[r][p] = std::move(mine[p]);
        }
      },
      each_once ? threads : 1);
  // Shared positions sum their tangents, in index order: each copy is taken when its index
  // is reached, so earlier additions carry on. Only the index positions at the same position
  // are visited, in the order a walk over the whole list would meet them, so the sums come out
  // the same without comparing every pair.
  PositionGroups groups[kParts];
  RunJobs(
      parts,
      [&](std::size_t part) {
        std::vector<std::uint32_t> walk;
        groups[part] = GroupCorners(lists, part, walk);
        if (each_once) {
          return;
        }
        SmoothShared(vertices, indices, groups[part], lists, part, walk);
        for (const std::uint32_t& at : groups[part].members) {
          Vertex& vertex = vertices[indices[at]];
          if (!Finite(vertex.tangent) || !Finite(vertex.bitangent)) {
            vertex.tangent = XMFLOAT3(0.0f, 0.0f, 0.0f);
            vertex.bitangent = XMFLOAT3(0.0f, 0.0f, 0.0f);
          }
        }
      },
      threads);
  if (!each_once) {
    return true;
  }
  // Each range sums the groups whose first corner lies in it, in the order of those corners, so
  // that it goes over the vertices as the index list has them rather than part by part.
  RunJobs(
      parts,
      [&](std::size_t r) {
        const auto first_corner = [&](const std::size_t& part, const std::size_t& g) {
          return groups[part].members[groups[part].first[g]];
        };
        std::size_t next[kParts];
        std::size_t end[kParts];
        for (std::size_t part = 0; part < parts; ++part) {
          const std::size_t count = groups[part].first.size() - 1;
          const auto starts_before = [&](const std::size_t& at) {
            std::size_t low = 0;
            std::size_t high = count;
            while (low < high) {
              const std::size_t middle = (low + high) / 2;
              if (first_corner(part, middle) < at) {
                low = middle + 1;
              } else {
                high = middle;
              }
            }
            return low;
          };
          next[part] = starts_before(range(r));
          end[part] = starts_before(range(r + 1));
        }
        std::vector<Pair> copies;
        while (true) {
          std::size_t chosen = kParts;
          for (std::size_t part = 0; part < parts; ++part) {
            if (next[part] < end[part] &&
                (chosen == kParts || first_corner(part, next[part]) < first_corner(chosen, next[chosen]))) {
              chosen = part;
            }
          }
          if (chosen == kParts) {
            break;
          }
          const PositionGroups& of = groups[chosen];
          const std::size_t g = next[chosen]++;
          SmoothDistinct(vertices, indices, of.members.data() + of.first[g], of.first[g + 1] - of.first[g], copies);
        }
      },
      threads);
  return true;
}

}  // namespace moxtrell
