// Matrix4x4: TRS composition and its inverse, agreement with quaternion rotation, and the
// OpenGL-style projections (clip z -1 at the near plane, 1 at the far plane).
#include "MathExpect.h"

#include <cmath>

namespace engine {
namespace {

using test::Near;

::testing::AssertionResult MatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    // The test inside is written as !(difference <= tolerance) so that a NaN element fails: any
    // comparison with NaN is false, and a plain "difference > tolerance" would let it pass. The
    // first bad element in row order is the one reported.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (!(std::fabs(a(row, col) - b(row, col)) <= tolerance))
                return ::testing::AssertionFailure()
                       << "element (" << row << ", " << col << "): " << a(row, col) << " vs " << b(row, col);
    return ::testing::AssertionSuccess();
}

struct TrsCase {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    const char* why;
};

// The scales are all non-zero, which the inverse tests rely on: a zero scale makes the matrix
// singular, and its inverse is then the zero matrix. The uneven scale matters too, since only that
// row would expose scale and rotation applied in the wrong order.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, Quaternion::identity(), {1, 1, 1}, "identity"},
    {{1, 2, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 1}, "move and yaw"},
    {{-4, 0.5f, 12}, Quaternion::Euler(10, 20, 30), {2, 3, 4}, "everything, uneven scale"},
    {{100, -50, 7}, Quaternion::Euler(-80, 200, 45), {0.5f, 0.5f, 0.5f}, "far away, shrunk"},
};

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(c.why);
        Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(MatrixNear(m * inv, Matrix4x4::identity(), 1e-4f));
        EXPECT_TRUE(MatrixNear(inv * m, Matrix4x4::identity(), 1e-4f));
        // Rotation has determinant 1 and translation adds nothing, so the determinant is the
        // product of the scales: 2 * 3 * 4 = 24 for the uneven row.
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
    }
}

TEST(Matrix4x4, TrsMovesPointsLikeScaleThenRotationThenTranslation) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {-2, 3, 0.5f}};
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(c.why);
        Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        // Matrix products apply right to left, so Scale stands last in order to act first.
        EXPECT_TRUE(MatrixNear(
            m, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(c.rotation) * Matrix4x4::Scale(c.scale),
            1e-5f));
        for (Vector3 p : points) {
            // The expected point is built without any matrix, from the vector and quaternion
            // operations, so it checks the matrix code independently.
            Vector3 expected = c.position + c.rotation * Vector3::Scale(c.scale, p);
            EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f)) << p;
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f)) << p;
            // A direction has no position, so the translation is left out. The row placed at (100,
            // -50, 7) would fail clearly if it leaked in.
            EXPECT_TRUE(Near(m.MultiplyVector(p), c.rotation * Vector3::Scale(c.scale, p), 1e-4f)) << p;
            EXPECT_TRUE(Near(m.inverse().MultiplyPoint(expected), p, 1e-4f)) << p;
        }
    }
}

TEST(Matrix4x4, RotateMatchesQuaternionRotation) {
    // Positive yaw turns +Z to +X; positive pitch turns +Z to -Y, as the quaternions do.
    EXPECT_TRUE(Near(Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)).MultiplyVector(Vector3::forward()),
                     Vector3::right()));
    EXPECT_TRUE(Near(Matrix4x4::Rotate(Quaternion::Euler(90, 0, 0)).MultiplyVector(Vector3::forward()),
                     Vector3::down()));
    // Three unequal angles fill every element of the rotation block, which the quarter turns above
    // cannot do.
    const Quaternion q = Quaternion::Euler(33, -71, 140);
    for (Vector3 v : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0.3f, -2, 5)})
        EXPECT_TRUE(Near(Matrix4x4::Rotate(q).MultiplyVector(v), q * v, 1e-5f)) << v;
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToTheClipCube) {
    const float fov = 60, aspect = 16.0f / 9.0f, zNear = 0.3f, zFar = 1000;
    // This is tan(30 degrees), about 0.577, half of the 60 degree field. The top edge at depth 10
    // is therefore at y = 5.77.
    const float halfHeight = std::tan(30 * Mathf::Deg2Rad); // at depth 1
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // View space looks down -Z: depth maps near -> -1 and far -> +1.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -zNear}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -zFar}).z, 1.0f, 1e-4f);
    // With near n, far f and depth d, clip z is (f + n) / (f - n) - 2fn / ((f - n)d). Half way, at
    // d = 500.15, that is 1.0006 - 0.0012 = 0.9994, already almost at the far plane.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -(zNear + zFar) * 0.5f}).z, 0.9994f, 1e-4f); // depth is not linear
    const struct {
        Vector3 view;
        Vector2 clip;
        const char* why;
    } edges[] = {
        {{0, halfHeight * 10, -10}, {0, 1}, "top edge: the field of view is vertical"},
        {{0, -halfHeight * 500, -500}, {0, -1}, "bottom edge, far away"},
        {{-halfHeight * aspect * 10, 0, -10}, {-1, 0}, "left edge: widened by the aspect"},
    };
    for (const auto& c : edges) {
        SCOPED_TRACE(c.why);
        // MultiplyPoint has already divided by w. The conversion to Vector2 drops z, which the
        // edge rows do not specify.
        EXPECT_TRUE(Near(Vector2(p.MultiplyPoint(c.view)), c.clip, 1e-5f));
    }
    // The Vector4 product does not divide by w, so w can be read here: a view z of -5 gives 5.
    EXPECT_NEAR((p * Vector4(0, 0, -5, 1)).w, 5.0f, 1e-5f); // w is the distance in front

    // Near and far are distances, so the matching points have z = -0.1 and z = -100. Two opposite
    // corners pin the scale and offset of all three axes.
    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 100);
    EXPECT_TRUE(Near(o.MultiplyPoint({-2, -1, -0.1f}), {-1, -1, -1}, 1e-5f));
    EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, -100}), {1, 1, 1}, 1e-5f));
}

TEST(Matrix4x4, SingularInverseIsZeroAndEqualityIsApproximate) {
    for (const Matrix4x4& singular : {Matrix4x4::zero(), Matrix4x4::Scale({1, 0, 1})}) {
        Matrix4x4 inv = singular.inverse();
        // A tolerance of 0 demands exact zeros, so neither infinities nor small residues from
        // dividing by a zero determinant are accepted.
        EXPECT_TRUE(MatrixNear(inv, Matrix4x4::zero(), 0.0f));
    }

    // Columns compare like Vector4s: a squared difference below 1e-10 is equal.
    Matrix4x4 a = Matrix4x4::identity(), b = Matrix4x4::identity();
    // The first change has a squared difference of 1e-12, below the limit. After the second the
    // element is off by 1.01e-4, which squares to about 1e-8 and is above it.
    b(1, 3) += 1e-6f;
    EXPECT_TRUE(a == b);
    b(1, 3) += 1e-4f;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
}

} // namespace
} // namespace engine
