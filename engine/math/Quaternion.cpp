#include "engine/math/Quaternion.h"

namespace engine {

// Rotation of angle radians about a unit axis.
static Quaternion AngleAxisRadians(float angle, Vector3 unitAxis) {
    float s = std::sin(angle * 0.5f);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(angle * 0.5f)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    float m = axis.magnitude();
    if (m < 1e-6f) return identity();
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half) / m;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // q = Ry * Rx * Rz, so a vector is turned about Z first, then X, then Y.
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
    Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
    Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
    Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
    return qy * qx * qz;
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    if (m < Mathf::Epsilon) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// Quaternion from an orthonormal basis given as the columns of a rotation matrix.
static Quaternion FromBasis(Vector3 X, Vector3 Y, Vector3 Z) {
    float m00 = X.x, m01 = Y.x, m02 = Z.x;
    float m10 = X.y, m11 = Y.y, m12 = Z.y;
    float m20 = X.z, m21 = Y.z, m22 = Z.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 Z = forward.normalized();
    if (Z.sqrMagnitude() == 0.0f) return identity();
    Vector3 X = Vector3::Cross(upwards, Z);
    if (X.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), Z);
    X = X.normalized();
    Vector3 Y = Vector3::Cross(Z, X);
    return FromBasis(X, Y, Z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity();
    if (d <= -1.0f + 1e-7f) {
        // Opposite vectors: half a turn about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-12f) axis = Vector3::Cross(Vector3::up(), a);
        axis = axis.normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    Quaternion r(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
    return Normalize(r);
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q×v) + 2q×(q×v)
    Vector3 q(x, y, z);
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

// Makes an angle in -180..180 positive. Only angles below -0.005729578 degrees (-1e-4 rad) get
// 360 added, so a tiny negative angle reads as itself rather than as 359.99...
static float NormalizeEulerComponent(float deg) {
    constexpr float kNearZero = 0.005729578f;
    if (deg < -kNearZero)
        deg += 360.0f;
    else if (deg > 360.0f - kNearZero)
        deg -= 360.0f;
    return deg;
}

Vector3 Quaternion::eulerAngles() const {
    // For R = Ry·Rx·Rz the matrix entries give: m12 = -sin x, hypot(m10, m11) = cos x (x lies in
    // -90..90, so cos x >= 0), m02/m22 = tan y, m10/m11 = tan z. atan2 keeps x accurate near the
    // poles, where asin(-m12) loses digits.
    Quaternion q = Normalize(*this);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z), m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float cosX = std::sqrt(m10 * m10 + m11 * m11);
    float ex = std::atan2(-m12, cosX), ey, ez;
    // At x = +-90 (gimbal lock) only y - z (down) or y + z (up) is defined. The rounding noise
    // of a float quaternion leaves cos x near 2e-7 there; below 1e-5 (0.0006 degrees from the
    // pole) the whole turn goes into y and z reads 0.
    constexpr float kGimbalCos = 1e-5f;
    if (cosX > kGimbalCos) {
        float m02 = 2.0f * (q.x * q.z + q.w * q.y), m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        ey = std::atan2(m02, m22);
        // Near a pole m02 and m22 are small and y carries their rounding error. Taking z as what
        // is left once y and x are undone (a pure turn about Z) lets z absorb that error, so the
        // three angles still rebuild this rotation to float precision.
        Quaternion yx = AngleAxisRadians(ey, Vector3::up()) * AngleAxisRadians(ex, Vector3::right());
        Quaternion rest = Inverse(yx) * q;
        ez = 2.0f * std::atan2(rest.z, rest.w);
        if (ez > Mathf::PI)
            ez -= 2.0f * Mathf::PI;
        else if (ez < -Mathf::PI)
            ez += 2.0f * Mathf::PI;
    } else {
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z), m20 = 2.0f * (q.x * q.z - q.w * q.y);
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {NormalizeEulerComponent(ex * Mathf::Rad2Deg), NormalizeEulerComponent(ey * Mathf::Rad2Deg),
            NormalizeEulerComponent(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    axis = s < 1e-6f ? Vector3::right() : Vector3(q.x / s, q.y / s, q.z / s);
}

} // namespace engine
