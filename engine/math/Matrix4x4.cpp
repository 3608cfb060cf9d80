/*
 * Builds transform and projection matrices element by element and applies them to matrices, points
 * and directions. Builders start from the identity or from a zero-filled matrix and set what
 * differs. Products are written out here, while inverse, determinant and transpose go through glm,
 * which works because both sides hold sixteen floats column by column. Results are new values; the
 * operands stay unchanged.
 */
#include "engine/math/Matrix4x4.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <cstring>

namespace engine {

static glm::mat4 ToGlm(const Matrix4x4& a) {
    return glm::make_mat4(a.m);
}
static Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    std::memcpy(r.m, glm::value_ptr(g), sizeof(r.m));
    return r;
}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r = identity();
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 r;
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    // The matrix starts as zeros, so w needs its 1 here or translation would be lost in products.
    r.m[15] = 1.0f;
    return r;
}

// Expects a unit quaternion and does not normalize it. A quarter turn about Z (z = w = 0.7071)
// gives r(0, 0) = 0 and r(1, 0) = 1, so X turns to Y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r = identity();
    r(0, 0) = 1 - 2 * (y * y + z * z);
    r(0, 1) = 2 * (x * y - w * z);
    r(0, 2) = 2 * (x * z + w * y);
    r(1, 0) = 2 * (x * y + w * z);
    r(1, 1) = 1 - 2 * (x * x + z * z);
    r(1, 2) = 2 * (y * z - w * x);
    r(2, 0) = 2 * (x * z - w * y);
    r(2, 1) = 2 * (y * z + w * x);
    r(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    // Scaling the columns of the rotation equals Rotate(q) * Scale(s) without a full product.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= s.x;
        r(row, 1) *= s.y;
        r(row, 2) *= s.z;
    }
    r(0, 3) = p.x;
    r(1, 3) = p.y;
    r(2, 3) = p.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With zNear = 1 and zFar = 3 these terms are -2 and -3. A point at z = -1 gets clip z -1 over
    // w 1, and one at z = -3 gets 3 over 3, hence -1 and 1.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r = identity();
    // For l = 0 and rt = 800 the scale is 0.0025 and the offset -1, mapping 0 to -1 and 800 to 1.
    // Opposite bounds must differ, since their difference is the divisor.
    r(0, 0) = 2.0f / (rt - l);
    r(1, 1) = 2.0f / (t - b);
    r(2, 2) = -2.0f / (f - n);
    r(0, 3) = -(rt + l) / (rt - l);
    r(1, 3) = -(t + b) / (t - b);
    r(2, 3) = -(f + n) / (f - n);
    return r;
}

// A singular matrix has no inverse; the zero matrix stands in for it (no infinities or NaNs).
Matrix4x4 Matrix4x4::inverse() const {
    glm::mat4 g = ToGlm(*this);
    // Only an exact zero counts as singular: a uniform scale of 0.001 has a determinant near 1e-9
    // yet inverts properly.
    if (glm::determinant(g) == 0.0f) return zero();
    return FromGlm(glm::inverse(g));
}
float Matrix4x4::determinant() const {
    return glm::determinant(ToGlm(*this));
}
Matrix4x4 Matrix4x4::transpose() const {
    return FromGlm(glm::transpose(ToGlm(*this)));
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 v = *this * Vector4(p, 1.0f);
    // When w is 0 the result is the zero vector instead of a division by zero.
    float w = v.w != 0.0f ? 1.0f / v.w : 0.0f;
    return {v.x * w, v.y * w, v.z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// The right operand acts first: (A * B) * p equals A * (B * p), up to rounding.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += (*this)(row, k) * o(k, c);
            r(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int c = 0; c < 4; ++c)
        if (GetColumn(c) != o.GetColumn(c)) return false;
    return true;
}

} // namespace engine
