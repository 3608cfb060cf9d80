// Vector2 and Vector3: the engine's tolerance rules (normalise above 1e-5, equal below a squared
// distance of 1e-10, angles of near-zero vectors), the left-handed cross product and the
// stepping helpers.
#include "MathExpect.h"

#include <cmath>

namespace engine {
namespace {

using test::Near;

// Sine and cosine of 45 degrees, so a unit vector turned by kPi / 4 from one axis towards another
// has this value in both components.
constexpr float kHalfSqrt2 = 0.70710678f;
constexpr float kPi = 3.14159265f;

// The small rows sit at twice and at half the 1e-5 limit, so float rounding cannot move them
// across it. In the ordinary rows the length is 5, giving 3/5 and 4/5.
TEST(Vector, NormalizedGivesZeroAtOrBelowTheTolerance) {
    const struct {
        Vector3 in, expected;
        const char* why;
    } cases3[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}, "ordinary vector"},
        {{0, 0, -2}, {0, 0, -1}, "axis"},
        {{2e-5f, 0, 0}, {1, 0, 0}, "small but above 1e-5"},
        {{5e-6f, 0, 0}, {0, 0, 0}, "below 1e-5 reads as zero"},
        {{0, 0, 0}, {0, 0, 0}, "zero stays zero"},
    };
    for (const auto& c : cases3) {
        // Adds the row's reason to any failure reported in this iteration; without it a failure
        // would not tell which row broke.
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(Near(c.in.normalized(), c.expected));
    }
    const struct {
        Vector2 in, expected;
        const char* why;
    } cases2[] = {
        {{3, 4}, {0.6f, 0.8f}, "ordinary vector"},
        {{0, 2e-5f}, {0, 1}, "small but above 1e-5"},
        {{5e-6f, 0}, {0, 0}, "below 1e-5 reads as zero"},
    };
    for (const auto& c : cases2) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(Near(c.in.normalized(), c.expected));
    }
}

// The squared differences of all axes are summed before the comparison, so no axis has a tolerance
// of its own. In the last row one axis gives 4.9e-11, which alone would pass, but three give
// 1.47e-10 and the vectors differ.
TEST(Vector, EqualityComparesTheSquaredDistance) {
    const struct {
        Vector3 a, b;
        bool equal;
        const char* why;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true, "identical"},
        {{1, 2, 3}, {1, 2, 3.000001f}, true, "1e-6 apart"},
        {{1, 2, 3}, {1, 2, 3.00002f}, false, "2e-5 apart: 4e-10 squared"},
        {{1, 2, 3}, {1.000005f, 2.000005f, 3.000005f}, true, "5e-6 on each axis: 7.5e-11 squared"},
        {{1, 2, 3}, {1.000007f, 2.000007f, 3.000007f}, false, "7e-6 on each axis adds up past 1e-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Checked on every row so that the two operators cannot drift apart near the tolerance.
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    // Two axes add up to less than three: 7e-6 on each would give 9.8e-11 and still compare equal,
    // so this case needs 8e-6.
    EXPECT_FALSE(Vector2(1, 1) == Vector2(1.000008f, 1.000008f)); // 1.28e-10 squared
    EXPECT_TRUE(Vector2(1, 1) == Vector2(1.000005f, 1.000005f));  // 5e-11 squared
}

TEST(Vector3, CrossIsLeftHanded) {
    // The first three checks go round the same cycle of axes and each result lies on a different
    // axis, so a wrong sign in any one component shows up. The fourth swaps the operands of the
    // first, which must reverse the result from right to left.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward(), Vector3::up()), Vector3::left()));
}

// The 1e-6 rows are shorter than the 1e-5 limit of normalized(), which would turn them into zero
// vectors. Angle therefore cannot be built on normalized inputs: it has to divide the dot product
// by the product of the lengths. In the last row that product is 1e-9 * 1e5 = 1e-4, far above the
// limit.
TEST(Vector, AngleIsZeroOnlyWhenTheProductOfLengthsIsBelow1e15) {
    const struct {
        Vector3 a, b;
        float expected;
        const char* why;
    } cases3[] = {
        {{1, 0, 0}, {0, 1, 0}, 90, "perpendicular"},
        {{1, 0, 0}, {-1, 0, 0}, 180, "opposite"},
        {{1, 0, 0}, {1, 1, 0}, 45, "diagonal"},
        {{2, 0, 0}, {5, 0, 0}, 0, "same direction, other length"},
        {{0, 0, 0}, {1, 0, 0}, 0, "zero vector"},
        {{1e-6f, 0, 0}, {0, 1e-6f, 0}, 90, "tiny, but the product 1e-12 is above 1e-15"},
        {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0, "product 1e-16 is below 1e-15"},
        {{1e-9f, 0, 0}, {0, 1e5f, 0}, 90, "the rule is on the product, not on each length"},
    };
    for (const auto& c : cases3) {
        SCOPED_TRACE(c.why);
        // The tolerance is in degrees and is tight for parallel vectors: a cosine one float step
        // below 1 already corresponds to an angle of about 0.02 degrees.
        EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.expected, 1e-3f);
    }
    const struct {
        Vector2 a, b;
        float expected;
        const char* why;
    } cases2[] = {
        {{1, 0}, {0, 1}, 90, "perpendicular"},
        {{1, 0}, {-1, -1}, 135, "obtuse"},
        {{0, 0}, {0, 1}, 0, "zero vector"},
        {{1e-6f, 0}, {0, 1e-6f}, 90, "tiny, but the product 1e-12 is above 1e-15"},
        {{1e-8f, 0}, {0, 1e-8f}, 0, "product 1e-16 is below 1e-15"},
        {{1e-9f, 0}, {0, 1e5f}, 90, "the rule is on the product, not on each length"},
    };
    for (const auto& c : cases2) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(Vector2::Angle(c.a, c.b), c.expected, 1e-3f);
    }
}

TEST(Vector, SignedAngle) {
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90, 1e-3f); // counter-clockwise is positive
    EXPECT_NEAR(Vector2::SignedAngle({0, 1}, {1, 0}), -90, 1e-3f);
    // The cross product of opposite vectors is zero and gives no side, so the sign of zero has to
    // count as positive; a sign of 0 would turn the half turn into no angle at all.
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {-1, 0}), 180, 1e-3f); // Sign(0) = 1
    // Positive yaw turns right: from forward to right about up is +90.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-3f);
    // Same vectors as the first check about up; only the axis is reversed, and that alone flips
    // the sign.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90, 1e-3f);
}

// The diagonal rows have a gap of 5, so a step of 2.5 covers half of it and ends at (1.5, 2, 0).
// When both points coincide there is no direction to move in, so that case must return before
// anything is divided by the gap.
TEST(Vector, MoveTowardsNeverOvershoots) {
    const struct {
        Vector3 from, to;
        float step;
        Vector3 expected;
        const char* why;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}, "a full step along an axis"},
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}, "a full step along a diagonal"},
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}, "a step equal to the gap lands on the target"},
        {{0, 0, 0}, {3, 4, 0}, 100, {3, 4, 0}, "a longer step stops on the target"},
        {{1, 1, 1}, {1, 1, 1}, -1, {1, 1, 1}, "already there, even with a negative step"},
        {{0, 0, 0}, {10, 0, 0}, -2, {-2, 0, 0}, "a negative step moves away"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(Near(Vector3::MoveTowards(c.from, c.to, c.step), c.expected));
    }
    // Landing on the target returns it exactly, not an approximation of it.
    Vector3 target(0.1f, 0.2f, 0.3f);
    // The gap is about 0.46, so a step of 1 reaches the target.
    Vector3 landed = Vector3::MoveTowards({0.3f, 0.1f, 0.7f}, target, 1.0f);
    // Compared component by component because the vectors' own == accepts small differences and
    // would hide a rounded result.
    EXPECT_EQ(landed.x, target.x);
    EXPECT_EQ(landed.y, target.y);
    EXPECT_EQ(landed.z, target.z);
    EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), {1.5f, 2}));
    EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {3, 4}, 7), {3, 4}));
}

// The turn and the change of length have separate limits, and either may finish first. In the
// second row the angle limit is more than enough, while the length goes only from 1 to 1.5 of the
// target's 3. A zero start has no direction to turn from, so only the length limit counts there.
TEST(Vector3, RotateTowardsTurnsAndStretchesByAtMostTheSteps) {
    const struct {
        Vector3 from, to;
        float maxRadians, maxLength;
        Vector3 expected;
        const char* why;
    } cases[] = {
        {{0, 0, 1},
         {1, 0, 0},
         kPi / 4,
         0,
         {kHalfSqrt2, 0, kHalfSqrt2},
         "turns by the step, keeps its length"},
        {{0, 0, 1}, {3, 0, 0}, 10, 0.5f, {1.5f, 0, 0}, "stops at the target's direction; length +0.5"},
        {{0, 0, 2}, {1, 0, 0}, kPi / 2, 10, {1, 0, 0}, "the length stops at the target's"},
        {{0, 0, 1}, {0, 0, 5}, 1, 2, {0, 0, 3}, "same direction: only the length moves"},
        {{0, 0, 0}, {3, 0, 0}, 1, 1, {1, 0, 0}, "from zero it moves like MoveTowards"},
        {{0, 0, 1}, {0, 0, -1}, kPi, 0, {0, 0, -1}, "opposite: half a turn reaches it"},
        {{0, 0, 1}, {0, 0, -1}, 2 * kPi, 0, {0, 0, -1}, "opposite: a longer step stops on it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(Near(Vector3::RotateTowards(c.from, c.to, c.maxRadians, c.maxLength), c.expected, 1e-5f));
    }
    // Opposite vectors: a quarter turn about some perpendicular axis.
    Vector3 quarter = Vector3::RotateTowards(Vector3::forward(), Vector3::back() * 2.0f, kPi / 2, 0);
    // The turning axis is not fixed for opposite vectors, so the test checks properties that hold
    // for any choice. The length stays 1 although the target's is 2, because the length step is 0.
    EXPECT_NEAR(quarter.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(quarter, Vector3::forward()), 0.0f, 1e-5f);
}

TEST(Vector3, ProjectionsReflectionAndClamp) {
    // The vector projected onto need not have unit length: the dot product 4 is divided by the
    // squared length 4, which leaves (0, 2, 0).
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {0, 2, 0}), {0, 2, 0}));
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {0, 0, 0}), {0, 0, 0})); // onto nothing: zero
    // With a normal of length 5 the part removed is 10 / 25 * 5 = 2 along y; skipping the division
    // would remove far more.
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, {0, 0, 0}), {1, 2, 3})); // no plane: unchanged
    // The dot product with the normal is -1, and taking away twice that part turns y from -1 to 1.
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 10), {3, 4, 0}));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude({3, 4}, 2.5f), {1.5f, 2}));
}

TEST(Vector3, SmoothDampApproachesAlongTheLineWithoutOvershoot) {
    // The checks in the loop rely on the motion starting at the origin, where the line to the
    // target is simply the target's own direction.
    const Vector3 target(10, 0, -5);
    Vector3 position, velocity;
    for (int step = 0; step < 150; ++step) { // 3 s at 50 Hz, ten smoothing times
        // The velocity is passed back in on each step, as the call keeps its state there between
        // steps.
        position = Vector3::SmoothDamp(position, target, velocity, 0.3f, 0.02f);
        // Stays on the segment from the start to the target.
        ASSERT_LT(Vector3::Cross(position, target).magnitude(), 1e-3f) << "step " << step;
        // The dot product turns positive once the position has passed the target along the line of
        // travel, so this catches an overshoot at the very step it happens.
        ASSERT_LE(Vector3::Dot(position - target, target), 1e-4f) << "step " << step;
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));

    // maxSpeed caps the distance covered per step.
    position = {};
    // Cleared along with the position, so the second run does not inherit speed from the first.
    velocity = {};
    // At 0.04 per step, 50 steps cover at most 2 of the roughly 11.2 units to the target, so the
    // whole run stays far from it.
    for (int step = 0; step < 50; ++step) {
        Vector3 next = Vector3::SmoothDamp(position, target, velocity, 0.3f, 0.02f, 2.0f);
        // The cap is maxSpeed times the time step, 0.04 here; the extra 1e-5 only absorbs
        // rounding.
        ASSERT_LE((next - position).magnitude(), 2.0f * 0.02f + 1e-5f) << "step " << step;
        position = next;
    }
}

} // namespace
} // namespace engine
