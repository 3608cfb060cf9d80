// Four-component vector (homogeneous points, shader parameters).
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Applies the same value arithmetic to four components. w is treated exactly like x, y and z in
// lengths, dot products, interpolation and equality, so any homogeneous meaning of w is up to the
// caller.
struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // In homogeneous use, w = 1 marks a point, which translation moves, and w = 0 a direction,
    // which it does not.
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w without dividing by it; a projected point needs its perspective divide first.
    constexpr explicit operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        float m = magnitude();
        // The length includes w, and at 1e-5 or below the result is zero instead of a division by
        // almost nothing.
        return m > 1e-5f ? *this / m : zero();
    }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        // Clamping keeps the result between a and b.
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }

    Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    Vector4 operator-() const { return {-x, -y, -z, -w}; }
    Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    bool operator==(Vector4 o) const { return (*this - o).sqrMagnitude() < 1e-5f * 1e-5f; }
    bool operator!=(Vector4 o) const { return !(*this == o); }
};

} // namespace engine
