// Comparison helpers for the math tests: vectors within a distance, rotations compared by
// what they do to the three axes (so q and -q count as the same rotation).
#pragma once

#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine {

inline std::ostream& operator<<(std::ostream& os, Vector2 v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << "Quaternion(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace test {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    float d = (actual - expected).magnitude();
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << d << " away from " << expected;
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = 1e-5f) {
    float d = (actual - expected).magnitude();
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << d << " away from " << expected;
}

/// True when both rotations turn each axis to within toleranceDeg degrees of the other. The
/// chord between the turned unit axes stands in for the angle (acos is too coarse near 0).
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float toleranceDeg = 1e-3f) {
    float worst = 0.0f;
    for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()})
        worst = Mathf::Max(worst, (actual * axis - expected * axis).magnitude() * Mathf::Rad2Deg);
    if (worst <= toleranceDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " differs from " << expected << " by " << worst << " degrees"
           << " (euler " << actual.eulerAngles() << " vs " << expected.eulerAngles() << ")";
}

inline Quaternion Negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

} // namespace test
} // namespace engine
