// 4x4 matrix, stored column by column (mRC names row R, column C), for transforms and
// projections. Points are column vectors: p' = M · p.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    /// Column-major storage: m[column * 4 + row].
    float m[16] = {0};

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }
    /// Translation · rotation · scale.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    /// OpenGL-style projection (clip z from -1 at near to 1 at far) for a right-handed view
    /// space looking down -Z; fov is vertical, in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    void SetColumn(int c, Vector4 v) {
        m[c * 4] = v.x;
        m[c * 4 + 1] = v.y;
        m[c * 4 + 2] = v.z;
        m[c * 4 + 3] = v.w;
    }
    void SetRow(int r, Vector4 v) {
        m[r] = v.x;
        m[4 + r] = v.y;
        m[8 + r] = v.z;
        m[12 + r] = v.w;
    }

    /// The inverse, or the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    float determinant() const;
    Matrix4x4 transpose() const;
    /// Full projective transform of a point (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine transform of a point (ignores the projective row).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Transform of a direction (no translation).
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    /// Equal when every column is equal as a Vector4 (squared difference below 1e-10).
    bool operator==(const Matrix4x4& o) const;
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }
};

} // namespace engine
