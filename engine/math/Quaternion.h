// Rotations as unit quaternions, with the engine's Euler order (Z, then X, then Y) and its
// normalised Euler angles (0..360).
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    /// Rotation of angle degrees about axis (any length; zero gives identity).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    /// Euler angles in degrees: z about forward first, then x about right, then y about up.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    /// Rotation whose +Z looks along forward and whose +Y lies towards upwards.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    /// Unit quaternion; identity when the magnitude is below the smallest float.
    static Quaternion Normalize(Quaternion q);
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    /// Componentwise interpolation along the shorter way, then normalised; t clamped.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Turns from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    /// Euler angles in degrees, each in 0..360 (values within 0.0057° of 0 keep their sign).
    /// x reads in 0..90 or 270..360; at x = 90 or 270 (gimbal lock) z reads 0.
    Vector3 eulerAngles() const;
    void ToAngleAxis(float& angle, Vector3& axis) const;

    Quaternion operator*(Quaternion r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    Vector3 operator*(Vector3 v) const;
    /// Same rotation (within the engine's tolerance: dot > 1 - 1e-6).
    bool operator==(Quaternion o) const { return Dot(*this, o) > 0.999999f; }
    bool operator!=(Quaternion o) const { return !(*this == o); }
};

} // namespace engine
