// Two-component vector (screen and UI space), with the engine's equality and angle rules.
#pragma once

#include "engine/math/Mathf.h"

namespace engine {

// Holds a pair of floats that is passed and returned by value, so the static helpers leave their
// arguments alone and only Normalize, the compound operators and the writable index change a
// vector in place. Lengths, distances and equality go through sqrMagnitude, and a square root is
// taken only where a real length is needed.
struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit vector, or zero when the magnitude is 1e-5 or less.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    // Index 0 selects x and every other value selects y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Comparing squares leaves the root for vectors that are too long. (3, 4) with a limit of
        // 2 gives 25 > 4, a length of 5 and the result (1.2, 1.6).
        if (sq > maxLength * maxLength) {
            float m = std::sqrt(sq);
            return {v.x / m * maxLength, v.y / m * maxLength};
        }
        return v;
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d = target - current;
        float sq = d.sqrMagnitude();
        // Returning target exactly ends the movement without rounding drift, and the zero case
        // avoids a division by zero below. A negative maxDelta skips the distance test and moves
        // away: from (0, 0) with target (3, 4) and -5 the result is (-3, -4).
        if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
        float m = std::sqrt(sq);
        return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta};
    }
    /// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to) {
        float den = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (den < 1e-15f) return 0.0f;
        // Rounding can push the quotient slightly past 1 for parallel vectors, where acos would
        // give NaN; hence the clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    /// Angle in degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The sign comes from the 2D cross product: from (1, 0) to (0, 1) it is 1 * 1 - 0 * 0 = 1,
        // so the angle is +90.
        float s = Mathf::Sign(from.x * to.y - from.y * to.x);
        return Angle(from, to) * s;
    }

    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    /// Equal when the squared distance is below 1e-10.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-5f * 1e-5f; }
    // Negates the tolerant comparison, so vectors that differ only by tiny rounding errors do not
    // count as different.
    bool operator!=(Vector2 o) const { return !(*this == o); }
};

inline Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

} // namespace engine
