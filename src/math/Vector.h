// Storage types, the register-like XMVECTOR and its operations, named as the engine's math was first written.
#pragma once

#include <cmath>
#include <cstring>
#include <type_traits>

namespace moxtrell::math {

constexpr float XM_PI = 3.141592654f;
constexpr float XM_2PI = 6.283185307f;
constexpr float XM_PIDIV2 = 1.570796327f;
constexpr float XM_PIDIV4 = 0.785398163f;

constexpr float XMConvertToRadians(float degrees) { return degrees * (XM_PI / 180.0f); }
constexpr float XMConvertToDegrees(float radians) { return radians * (180.0f / XM_PI); }

// Plain storage, laid out exactly as its floats: the vertex record and the constant-buffer
// images are built from these, so their sizes are part of those layouts.
struct XMFLOAT2 {
  float x = 0.0f;
  float y = 0.0f;
  constexpr XMFLOAT2() = default;
  constexpr XMFLOAT2(float x_, float y_) : x(x_), y(y_) {}
};

struct XMFLOAT3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  constexpr XMFLOAT3() = default;
  constexpr XMFLOAT3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

struct XMFLOAT4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
  constexpr XMFLOAT4() = default;
  constexpr XMFLOAT4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

// A 4x4 matrix stored row by row; _41, _42, _43 are the translation of a row-vector matrix.
// The named entries share storage with m through an anonymous struct, which GCC and Clang
// accept as an extension.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
struct XMFLOAT4X4 {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
  XMFLOAT4X4() : m{} {}
  XMFLOAT4X4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
             float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
      : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}
  float operator()(int row, int column) const { return m[row][column]; }
  float& operator()(int row, int column) { return m[row][column]; }
};
#pragma GCC diagnostic pop

static_assert(sizeof(XMFLOAT2) == 8 && sizeof(XMFLOAT3) == 12 && sizeof(XMFLOAT4) == 16,
              "vector storage must be bare floats");
static_assert(sizeof(XMFLOAT4X4) == 64, "matrix storage must be 16 bare floats");
static_assert(std::is_trivially_copyable<XMFLOAT4X4>::value, "matrices are copied as bytes");

// Four floats x, y, z, w. Functions named XMVector3* read x, y, z only.
struct XMVECTOR {
  float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float operator[](int i) const { return f[i]; }
  float& operator[](int i) { return f[i]; }
};

static_assert(sizeof(XMVECTOR) == 16 && std::is_trivially_copyable<XMVECTOR>::value, "XMVECTOR is four floats");

// Parameter spellings the engine code was written with; here they are plain const references.
using FXMVECTOR = const XMVECTOR&;
using GXMVECTOR = const XMVECTOR&;
using HXMVECTOR = const XMVECTOR&;
using CXMVECTOR = const XMVECTOR&;

inline XMVECTOR XMVectorSet(float x, float y, float z, float w) { return XMVECTOR{{x, y, z, w}}; }
inline XMVECTOR XMVectorZero() { return XMVECTOR{}; }
inline XMVECTOR XMVectorReplicate(float value) { return XMVECTOR{{value, value, value, value}}; }

inline float XMVectorGetX(FXMVECTOR v) { return v.f[0]; }
inline float XMVectorGetY(FXMVECTOR v) { return v.f[1]; }
inline float XMVectorGetZ(FXMVECTOR v) { return v.f[2]; }
inline float XMVectorGetW(FXMVECTOR v) { return v.f[3]; }

inline XMVECTOR XMVectorSetX(XMVECTOR v, float x) { v.f[0] = x; return v; }
inline XMVECTOR XMVectorSetY(XMVECTOR v, float y) { v.f[1] = y; return v; }
inline XMVECTOR XMVectorSetZ(XMVECTOR v, float z) { v.f[2] = z; return v; }
inline XMVECTOR XMVectorSetW(XMVECTOR v, float w) { v.f[3] = w; return v; }

inline XMVECTOR XMVectorAdd(FXMVECTOR a, FXMVECTOR b) {
  return XMVECTOR{{a.f[0] + b.f[0], a.f[1] + b.f[1], a.f[2] + b.f[2], a.f[3] + b.f[3]}};
}
inline XMVECTOR XMVectorSubtract(FXMVECTOR a, FXMVECTOR b) {
  return XMVECTOR{{a.f[0] - b.f[0], a.f[1] - b.f[1], a.f[2] - b.f[2], a.f[3] - b.f[3]}};
}
// Componentwise product.
inline XMVECTOR XMVectorMultiply(FXMVECTOR a, FXMVECTOR b) {
  return XMVECTOR{{a.f[0] * b.f[0], a.f[1] * b.f[1], a.f[2] * b.f[2], a.f[3] * b.f[3]}};
}
inline XMVECTOR XMVectorScale(FXMVECTOR v, float s) {
  return XMVECTOR{{v.f[0] * s, v.f[1] * s, v.f[2] * s, v.f[3] * s}};
}
inline XMVECTOR XMVectorNegate(FXMVECTOR v) { return XMVECTOR{{-v.f[0], -v.f[1], -v.f[2], -v.f[3]}}; }
inline XMVECTOR XMVectorMin(FXMVECTOR a, FXMVECTOR b) {
  return XMVECTOR{{std::fmin(a.f[0], b.f[0]), std::fmin(a.f[1], b.f[1]), std::fmin(a.f[2], b.f[2]),
                   std::fmin(a.f[3], b.f[3])}};
}
inline XMVECTOR XMVectorMax(FXMVECTOR a, FXMVECTOR b) {
  return XMVECTOR{{std::fmax(a.f[0], b.f[0]), std::fmax(a.f[1], b.f[1]), std::fmax(a.f[2], b.f[2]),
                   std::fmax(a.f[3], b.f[3])}};
}

inline XMVECTOR operator+(FXMVECTOR a, FXMVECTOR b) { return XMVectorAdd(a, b); }
inline XMVECTOR operator-(FXMVECTOR a, FXMVECTOR b) { return XMVectorSubtract(a, b); }
inline XMVECTOR operator*(FXMVECTOR a, FXMVECTOR b) { return XMVectorMultiply(a, b); }
inline XMVECTOR operator*(FXMVECTOR v, float s) { return XMVectorScale(v, s); }
inline XMVECTOR operator*(float s, FXMVECTOR v) { return XMVectorScale(v, s); }
inline XMVECTOR operator/(FXMVECTOR v, float s) { return XMVectorScale(v, 1.0f / s); }
inline XMVECTOR operator-(FXMVECTOR v) { return XMVectorNegate(v); }
inline XMVECTOR& operator+=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorAdd(a, b); }
inline XMVECTOR& operator-=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorSubtract(a, b); }
inline XMVECTOR& operator*=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorMultiply(a, b); }
inline XMVECTOR& operator*=(XMVECTOR& v, float s) { return v = XMVectorScale(v, s); }

inline float Dot3(FXMVECTOR a, FXMVECTOR b) { return a.f[0] * b.f[0] + a.f[1] * b.f[1] + a.f[2] * b.f[2]; }
inline float Dot4(FXMVECTOR a, FXMVECTOR b) { return Dot3(a, b) + a.f[3] * b.f[3]; }

// Dots and lengths come back replicated into all four components.
inline XMVECTOR XMVector3Dot(FXMVECTOR a, FXMVECTOR b) { return XMVectorReplicate(Dot3(a, b)); }
inline XMVECTOR XMVector4Dot(FXMVECTOR a, FXMVECTOR b) { return XMVectorReplicate(Dot4(a, b)); }
inline XMVECTOR XMVector3LengthSq(FXMVECTOR v) { return XMVector3Dot(v, v); }
inline XMVECTOR XMVector3Length(FXMVECTOR v) { return XMVectorReplicate(std::sqrt(Dot3(v, v))); }
inline XMVECTOR XMVector4Length(FXMVECTOR v) { return XMVectorReplicate(std::sqrt(Dot4(v, v))); }

// The w of the result is 0.
inline XMVECTOR XMVector3Cross(FXMVECTOR a, FXMVECTOR b) {
  return XMVECTOR{{a.f[1] * b.f[2] - a.f[2] * b.f[1], a.f[2] * b.f[0] - a.f[0] * b.f[2],
                   a.f[0] * b.f[1] - a.f[1] * b.f[0], 0.0f}};
}

// Scales all four components by 1 / |xyz|. A zero-length vector (or one whose length is not a
// number) comes back as zero, never NaN: the camera and terrain normals feed straight into
// shaders and cross products.
inline XMVECTOR XMVector3Normalize(FXMVECTOR v) {
  float length = std::sqrt(Dot3(v, v));
  if (!(length > 0.0f)) {
    return XMVectorZero();
  }
  return XMVectorScale(v, 1.0f / length);
}

// Scales by 1 / |xyzw|; zero stays zero.
inline XMVECTOR XMVector4Normalize(FXMVECTOR v) {
  float length = std::sqrt(Dot4(v, v));
  if (!(length > 0.0f)) {
    return XMVectorZero();
  }
  return XMVectorScale(v, 1.0f / length);
}

// Loads fill the components the storage lacks with 0, as the engine's math always did.
inline XMVECTOR XMLoadFloat2(const XMFLOAT2* source) { return XMVECTOR{{source->x, source->y, 0.0f, 0.0f}}; }
inline XMVECTOR XMLoadFloat3(const XMFLOAT3* source) {
  return XMVECTOR{{source->x, source->y, source->z, 0.0f}};
}
inline XMVECTOR XMLoadFloat4(const XMFLOAT4* source) {
  return XMVECTOR{{source->x, source->y, source->z, source->w}};
}
inline void XMStoreFloat2(XMFLOAT2* destination, FXMVECTOR v) { *destination = XMFLOAT2(v.f[0], v.f[1]); }
inline void XMStoreFloat3(XMFLOAT3* destination, FXMVECTOR v) {
  *destination = XMFLOAT3(v.f[0], v.f[1], v.f[2]);
}
inline void XMStoreFloat4(XMFLOAT4* destination, FXMVECTOR v) {
  *destination = XMFLOAT4(v.f[0], v.f[1], v.f[2], v.f[3]);
}

}  // namespace moxtrell::math
