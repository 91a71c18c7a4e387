// Axis-aligned boxes (their transform and ray test) and the ray-triangle test behind mesh picking.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "jobs/ParallelJobs.h"

#include "math/Matrix.h"

namespace moxtrell::math {

// Centre and half sizes, the layout the vertex buffer keeps its bounds in. The default is the
// box of the vertex buffer before its first geometry: centre 0, extents 1.
struct BoundingBox {
  XMFLOAT3 Center = XMFLOAT3(0.0f, 0.0f, 0.0f);
  XMFLOAT3 Extents = XMFLOAT3(1.0f, 1.0f, 1.0f);

  BoundingBox() = default;
  BoundingBox(const XMFLOAT3& center, const XMFLOAT3& extents) : Center(center), Extents(extents) {}

  // The box around the eight corners transformed by m (as points, w = 1, no division).
  void Transform(BoundingBox& out, FXMMATRIX m) const {
    XMVECTOR center = XMLoadFloat3(&Center);
    XMVECTOR extents = XMLoadFloat3(&Extents);
    XMVECTOR low;
    XMVECTOR high;
    for (int corner = 0; corner < 8; ++corner) {
      XMVECTOR sign = XMVectorSet(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f,
                                  0.0f);
      XMVECTOR point = XMVector3Transform(center + sign * extents, m);
      low = corner == 0 ? point : XMVectorMin(low, point);
      high = corner == 0 ? point : XMVectorMax(high, point);
    }
    XMStoreFloat3(&out.Center, (low + high) * 0.5f);
    XMStoreFloat3(&out.Extents, (high - low) * 0.5f);
  }

  // Slab test of the ray origin + t * direction, t >= 0. The direction need not be of unit
  // length; distance is then in units of its length. A direction component of magnitude at
  // most 1e-20 is parallel to that pair of faces, and the ray must start between them. On a
  // hit distance is where the ray enters the box, 0 when it starts inside; on a miss it is 0.
  bool Intersects(FXMVECTOR origin, FXMVECTOR direction, float& distance) const {
    distance = 0.0f;
    const float center[3] = {Center.x, Center.y, Center.z};
    const float extents[3] = {Extents.x, Extents.y, Extents.z};
    float enter = -std::numeric_limits<float>::max();
    float leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
      float relative = origin.f[axis] - center[axis];
      float d = direction.f[axis];
      if (std::fabs(d) <= 1e-20f) {
        if (!(std::fabs(relative) <= extents[axis])) {
          return false;
        }
        continue;
      }
      float t_low = (-extents[axis] - relative) / d;
      float t_high = (extents[axis] - relative) / d;
      if (std::isnan(t_low) || std::isnan(t_high)) {
        return false;
      }
      if (t_low > t_high) {
        std::swap(t_low, t_high);
      }
      enter = std::fmax(enter, t_low);
      leave = std::fmin(leave, t_high);
    }
    if (!(enter <= leave) || leave < 0.0f) {
      return false;
    }
    distance = enter > 0.0f ? enter : 0.0f;
    return true;
  }

  // The smallest box around count points read every stride bytes from points (a vertex list's
  // positions, say). No points give a box of centre 0 and extents 0.
  // The least and greatest of each axis over some points, and whether all were numbers.
  struct Ends {
    float low[3];
    float high[3];
    bool numbers;
    void Take(const float (&p_low)[3], const float (&p_high)[3], const bool& p_numbers) {
      numbers = numbers && p_numbers;
      for (int a = 0; a < 3; ++a) {
        low[a] = low[a] < p_low[a] ? low[a] : p_low[a];
        high[a] = high[a] > p_high[a] ? high[a] : p_high[a];
      }
    }
    void Take(const Ends& later) { Take(later.low, later.high, later.numbers); }
  };

  template <typename At>
  static Ends EndsOf(const At& at, const std::size_t& from, const std::size_t& to) {
    const XMFLOAT3 first = at(from);
    Ends ends{{first.x, first.y, first.z}, {first.x, first.y, first.z},
              first.x == first.x && first.y == first.y && first.z == first.z};
    for (std::size_t i = from + 1; i < to; ++i) {
      const XMFLOAT3 p = at(i);
      const float point[3] = {p.x, p.y, p.z};
      ends.Take(point, point, p.x == p.x && p.y == p.y && p.z == p.z);
    }
    return ends;
  }

  static void CreateFromPoints(BoundingBox& out, std::size_t count, const XMFLOAT3* points, std::size_t stride) {
    if (count == 0) {
      out = BoundingBox(XMFLOAT3(0.0f, 0.0f, 0.0f), XMFLOAT3(0.0f, 0.0f, 0.0f));
      return;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(points);
    const auto at = [&](const std::size_t& i) {
      XMFLOAT3 position;
      std::memcpy(&position, bytes + i * stride, sizeof(position));
      return position;
    };
    // Between numbers fmin and fmax are plain comparisons that keep the later value on a tie
    // (as the C library's do, which tells -0 from 0); a NaN anywhere takes the library's
    // rules, point by point. Large lists are taken in ranges at once, each range's ends then
    // compared in order by the same rule, which gives the same ends.
    constexpr std::size_t kPointsPerRange = 65536;
    const std::size_t ranges = (count + kPointsPerRange - 1) / kPointsPerRange;
    std::vector<Ends> ends(ranges);
    RunJobs(ranges, [&](std::size_t r) {
      const std::size_t from = r * kPointsPerRange;
      ends[r] = EndsOf(at, from, std::min(count, from + kPointsPerRange));
    });
    Ends all = ends[0];
    for (std::size_t r = 1; r < ranges; ++r) {
      all.Take(ends[r]);
    }
    XMVECTOR low = XMVectorSet(all.low[0], all.low[1], all.low[2], 0.0f);
    XMVECTOR high = XMVectorSet(all.high[0], all.high[1], all.high[2], 0.0f);
    for (std::size_t i = 0; !all.numbers && i < count; ++i) {
      const XMFLOAT3 position = at(i);
      XMVECTOR point = XMLoadFloat3(&position);
      low = i == 0 ? point : XMVectorMin(low, point);
      high = i == 0 ? point : XMVectorMax(high, point);
    }
    XMVECTOR extents = (high - low) * 0.5f;
    XMStoreFloat3(&out.Extents, extents);
    XMStoreFloat3(&out.Center, low + extents);
  }
};

// The mesh ray test: one-sided Moller-Trumbore with a tolerance of 1e-6. Triangles whose
// determinant is below -1e-6 (seen from behind) are culled; the barycentric bounds allow
// 1e-6 of slack; hits behind the origin do not count. A ray in the triangle's plane, a
// degenerate triangle or a non-finite input is a miss, never a NaN distance. On a hit
// distance is the ray parameter t (a distance when the direction is of unit length).
inline bool IntersectRayTriangle(FXMVECTOR origin, FXMVECTOR direction, FXMVECTOR v0, GXMVECTOR v1, HXMVECTOR v2,
                                 float& distance) {
  constexpr float kEpsilon = 0.000001f;
  distance = 0.0f;
  XMVECTOR edge1 = v1 - v0;
  XMVECTOR edge2 = v2 - v0;
  XMVECTOR p = XMVector3Cross(direction, edge2);
  float determinant = Dot3(edge1, p);
  if (determinant < -kEpsilon) {
    return false;
  }
  float inverse = 1.0f / determinant;
  if (!std::isfinite(inverse)) {
    return false;
  }
  XMVECTOR to_origin = origin - v0;
  float u = Dot3(to_origin, p) * inverse;
  if (!(u >= -kEpsilon && u <= 1.0f + kEpsilon)) {
    return false;
  }
  XMVECTOR q = XMVector3Cross(to_origin, edge1);
  float v = Dot3(direction, q) * inverse;
  if (!(v >= -kEpsilon && u + v <= 1.0f + kEpsilon)) {
    return false;
  }
  float t = Dot3(edge2, q) * inverse;
  if (!(t >= 0.0f && std::isfinite(t))) {
    return false;
  }
  distance = t;
  return true;
}

}  // namespace moxtrell::math
