// Three-component vector in the engine's left-handed, Y-up, +Z-forward world.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Provides the vector arithmetic for 3D positions and directions, with values passed by copy. Most
// helpers are single expressions over the components; SmoothDamp and RotateTowards, defined below
// the struct, build on them to move a vector over several calls. SmoothDamp also carries state
// between calls in the velocity its caller owns. Thresholds on the length or its square keep
// near-zero vectors out of divisions.
struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected, with z = 0. The way back
    // is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit vector, or zero when the magnitude is 1e-5 or less.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, with length |a||b| sin(angle), so parallel inputs give zero.
    // Order matters: right x up is forward, and up x right is back.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Normalize(Vector3 v) { return v.normalized(); }
    static float Magnitude(Vector3 v) { return v.magnitude(); }
    static float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // An infinite maxLength never passes this test, so v comes back unchanged; SmoothDamp
        // relies on that with its default maxSpeed.
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }
    /// Steps from current towards target by at most maxDelta, never overshooting.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float sq = d.sqrMagnitude();
        if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
        return current + d / std::sqrt(sq) * maxDelta;
    }
    /// Turns current towards target by at most maxRadiansDelta and changes its length towards
    /// the target's by at most maxMagnitudeDelta; never overshoots either.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto (2, 0,
    // 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sq = Dot(onNormal, onNormal);
        if (sq < Mathf::Epsilon) return zero();
        return onNormal * (Dot(v, onNormal) / sq);
    }
    // Removes the part of v along the normal, which may have any length. A near-zero normal
    // defines no plane, so v is returned as it is.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        float sq = Dot(planeNormal, planeNormal);
        if (sq < Mathf::Epsilon) return v;
        return v - planeNormal * (Dot(v, planeNormal) / sq);
    }
    // Unlike Project, this does not divide by the squared length, so normal must be unit length
    // for a true mirror image. (1, -1, 0) on a floor with normal (0, 1, 0) becomes (1, 1, 0).
    static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * Dot(normal, dir)); }
    /// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to) {
        float den = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (den < 1e-15f) return 0.0f;
        return std::acos(Mathf::Clamp(Dot(from, to) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    /// Angle in degrees, signed by which side of the axis the turn lies on.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        // The cross product points along the turn from `from` to `to`; its side relative to axis
        // gives the sign, and the length of axis does not affect the angle.
        Vector3 c = Cross(from, to);
        return Angle(from, to) * Mathf::Sign(Dot(axis, c));
    }
    // velocity is both input and output: keep one variable per smoothed value and pass it back on
    // each call.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = Mathf::Infinity);

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    /// Equal when the squared distance is below 1e-10.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-5f * 1e-5f; }
    bool operator!=(Vector3 o) const { return !(*this == o); }
};

inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// Moves current towards target like a critically damped spring, updating velocity for the next
// call.
inline Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                                   float deltaTime, float maxSpeed) {
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A cheap approximation of exp(-x) that stays between 0 and 1 for x >= 0. At x = 1 it gives 1
    // / 2.715 = 0.3683, against 0.3679.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    // target is replaced below when the speed limit shortens change, so the real goal is kept for
    // the overshoot test.
    Vector3 original = target;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * e;
    Vector3 result = target + (change + temp) * e;
    // Positive when result lies past the goal as seen from current. Snapping to the goal then
    // makes velocity zero. With deltaTime 0 the result stays at current, so this branch and its
    // division are not reached.
    if (Dot(original - current, result - original) > 0.0f) {
        result = original;
        velocity = (result - original) / deltaTime;
    }
    return result;
}

// Handles direction and length separately: the unit direction turns by a limited angle, then is
// scaled to a length that has moved by a limited amount.
inline Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                      float maxMagnitudeDelta) {
    constexpr float kEpsilon = 1e-5f;
    float fromLength = current.magnitude(), toLength = target.magnitude();
    // A vector this short has no usable direction, so the step is a straight line and
    // maxRadiansDelta plays no part.
    if (fromLength <= kEpsilon || toLength <= kEpsilon)
        return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 from = current / fromLength, to = target / toLength;
    float cosine = Dot(from, to);
    // For nearly equal directions the cross product shrinks towards zero and gives no reliable
    // axis; the small remaining difference is closed in a straight line.
    if (cosine > 1.0f - kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);

    // Turn `from` about an axis perpendicular to both directions. In the plane of the turn,
    // `side` = axis x from is the unit vector 90 degrees on towards `to`, so the turned vector is
    // from cos(a) + side sin(a). Opposite directions have no plane: any perpendicular axis does.
    Vector3 axis;
    // Both candidates are perpendicular to from. Choosing by the size of z keeps the axis at least
    // about 0.707 long, so it can be normalised: from (0, 0, 1) gives (0, -1, 0).
    if (cosine < -1.0f + kEpsilon)
        axis = std::fabs(from.z) > 0.70710678f ? Vector3(0, -from.z, from.y) : Vector3(-from.y, from.x, 0);
    else
        axis = Cross(from, to);
    // The cross product of unit vectors has the sine of their angle as its length; without this
    // step side would be too short and the turned vector would not be unit length.
    axis = axis.normalized();
    // Capping at the angle between the two directions stops the turn at the target.
    float angle = Mathf::Min(maxRadiansDelta, std::acos(Mathf::Clamp(cosine, -1.0f, 1.0f)));
    Vector3 side = Cross(axis, from);
    // With from = (1, 0, 0), to = (0, 1, 0) and a 30 degree limit, side is (0, 1, 0) and the
    // result is (0.866, 0.5, 0).
    Vector3 turned = from * std::cos(angle) + side * std::sin(angle);

    float change = toLength - fromLength;
    // Length moves up or down without passing toLength: with a limit of 1, 2 towards 5 gives 3,
    // and 5 towards 2 gives 4.
    float length = change > 0.0f ? fromLength + Mathf::Min(change, maxMagnitudeDelta)
                                 : fromLength - Mathf::Min(-change, maxMagnitudeDelta);
    return turned * length;
}

} // namespace engine
