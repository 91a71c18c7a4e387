// Tolerant comparisons of vectors and matrices for the math tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "math/Math.h"

namespace moxtrell::math::test {

// An absolute tolerance, not a relative one, so comparisons of values near 1000 need callers to
// pass a larger bound.
inline constexpr float kTolerance = 1e-5f;

inline ::testing::AssertionResult VectorNear(const XMVECTOR& actual, const XMVECTOR& expected, int components = 4,
                                             float tolerance = kTolerance) {
  for (int i = 0; i < components; ++i) {
    // Written as a negated <= so that a NaN in either vector fails, since every comparison with
    // NaN is false.
    if (!(std::fabs(actual[i] - expected[i]) <= tolerance)) {
      // The message prints all four components of both vectors, even when fewer are compared.
      return ::testing::AssertionFailure()
             << "component " << i << ": (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", "
             << actual[3] << ") vs expected (" << expected[0] << ", " << expected[1] << ", " << expected[2]
             << ", " << expected[3] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Vector3Near(const XMVECTOR& actual, const XMVECTOR& expected,
                                              float tolerance = kTolerance) {
  return VectorNear(actual, expected, 3, tolerance);
}

inline ::testing::AssertionResult MatrixNear(const XMMATRIX& actual, const XMMATRIX& expected,
                                             float tolerance = kTolerance) {
  for (int row = 0; row < 4; ++row) {
    ::testing::AssertionResult result = VectorNear(actual.r[row], expected.r[row], 4, tolerance);
    if (!result) {
      return ::testing::AssertionFailure() << "row " << row << " " << result.message();
    }
  }
  return ::testing::AssertionSuccess();
}

// w = 1 lets a matrix's translation row apply to a point. w = 0 in Direction leaves it out.
inline XMVECTOR Point(float x, float y, float z) { return XMVectorSet(x, y, z, 1.0f); }
inline XMVECTOR Direction(float x, float y, float z) { return XMVectorSet(x, y, z, 0.0f); }

}  // namespace moxtrell::math::test
