// Mathf: rounding, comparison, clamped interpolation, angle wrapping and SmoothDamp, checked
// against values worked out by hand from the engine's conventions.
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// One row layout serves functions of two and three arguments. Rows are filled by position, so a
// two-argument row still has to write a 0 for c before its expected value.
struct ScalarCase {
    float a, b, c; // arguments (c unused by two-argument functions)
    float expected;
    const char* why;
};

// Ties go to the even neighbour, unlike std::round, which moves them away from zero and would give
// 11 for 10.5 and 1 for 0.5.
TEST(Mathf, RoundAndRoundToIntSendTiesToTheEvenNeighbour) {
    const struct {
        float in, out;
        const char* why;
    } cases[] = {
        {10.5f, 10.0f, "tie: 10 is even"},
        {11.5f, 12.0f, "tie: 12 is even"},
        {-10.5f, -10.0f, "negative tie: -10 is even"},
        {0.5f, 0.0f, "tie between 0 and 1"},
        {1.5f, 2.0f, "tie between 1 and 2"},
        {2.5f, 2.0f, "tie between 2 and 3"},
        {-1.5f, -2.0f, "negative tie between -1 and -2"},
        {10.4f, 10.0f, "below the half"},
        {10.6f, 11.0f, "above the half"},
        {-10.6f, -11.0f, "negative, beyond the half"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        // Every out value is a whole number, so the cast to int loses nothing and both functions
        // share one table.
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(Mathf, SignOfZeroIsOne) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f); // -0 >= 0
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    // There is no dead zone around zero: a magnitude as small as 1e-30 still counts as negative.
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

// The tolerance is the larger of 1e-6 times the bigger magnitude and 8 times the smallest float.
// At a million it is about 1, so a gap of 0.5 passes and a gap of 2 fails. At zero only the floor
// is left, about 1.1e-44, so 1e-40 fails.
TEST(Mathf, ApproximatelyIsRelativeWithATinyAbsoluteFloor) {
    const struct {
        float a, b;
        bool expected;
        const char* why;
    } cases[] = {
        {1.0f, 1.0000001f, true, "one ulp apart at 1"},
        {1.0f, 1.00001f, false, "1e-5 apart is more than 1e-6 relative"},
        {1e6f, 1e6f + 0.5f, true, "0.5 at a million is within 1e-6 relative"},
        {1e6f, 1e6f + 2.0f, false, "2 at a million is not"},
        {0.0f, 0.0f, true, "zero equals zero"},
        {0.0f, 1.401298e-45f, true, "within 8 smallest floats of zero"},
        {0.0f, 1e-40f, false, "near zero the floor is only 8 smallest floats"},
        {-2.0f, 2.0f, false, "sign matters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected);
    }
}

TEST(Mathf, InterpolationClampsAndInverts) {
    const ScalarCase lerp[] = {
        {0, 10, 0.25f, 2.5f, "inside"},
        {0, 10, 1.5f, 10.0f, "t above 1 is clamped"},
        {0, 10, -1.0f, 0.0f, "t below 0 is clamped"},
        {10, -10, 0.75f, -5.0f, "descending range"},
    };
    for (const auto& c : lerp) {
        SCOPED_TRACE(c.why);
        EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.c), c.expected);
    }
    // The same arguments through Lerp give 10; here t = 1.5 carries on to 0 + 10 * 1.5 = 15.
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);

    // The third argument is the value to locate between a and b. In the descending row (12.5 - 20)
    // / (10 - 20) = 0.75. When a equals b that division would be 0 / 0, so the last row pins 0
    // instead of NaN.
    const ScalarCase inverse[] = {
        {10, 20, 15, 0.5f, "midpoint"},
        {10, 20, 25, 1.0f, "beyond b is clamped to 1"},
        {10, 20, 0, 0.0f, "before a is clamped to 0"},
        {20, 10, 12.5f, 0.75f, "descending range"},
        {10, 10, 10, 0.0f, "empty range gives 0"},
    };
    for (const auto& c : inverse) {
        SCOPED_TRACE(c.why);
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.c), c.expected);
    }

    // For t = 0.25 the curve gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, which scales to 1.5625
    // over a range of 10.
    const ScalarCase smooth[] = {
        {0, 10, 0.5f, 5.0f, "symmetric at the middle"},
        {0, 10, 0.25f, 1.5625f, "3t^2 - 2t^3 at a quarter"},
        {0, 10, 2.0f, 10.0f, "clamped"},
    };
    for (const auto& c : smooth) {
        SCOPED_TRACE(c.why);
        EXPECT_FLOAT_EQ(Mathf::SmoothStep(c.a, c.b, c.c), c.expected);
    }
}

TEST(Mathf, RepeatPingPongAndAngleWrapping) {
    // The result stays in [0, length) for negative input as well: -1 with length 5 gives -1 + 5 =
    // 4, where std::fmod would return -1.
    const ScalarCase repeat[] = {
        {7.5f, 5, 0, 2.5f, "one length past"},
        {-1, 5, 0, 4.0f, "negative wraps up from the top"},
        {5, 5, 0, 0.0f, "exactly one length wraps to 0"},
        {-5, 5, 0, 0.0f, "exactly minus one length wraps to 0"},
        {0.25f, 5, 0, 0.25f, "already inside"},
    };
    for (const auto& c : repeat) {
        SCOPED_TRACE(c.why);
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected);
    }

    // The wave has a period of twice the length. With length 2, time 3 is one unit past the peak
    // and reads 1, and time -1 lands at 3 within the period of 4, so it reads 1 too.
    const ScalarCase pingPong[] = {
        {1, 2, 0, 1.0f, "going up"},
        {3, 2, 0, 1.0f, "coming back"},
        {4, 2, 0, 0.0f, "back at the start"},
        {5, 2, 0, 1.0f, "second lap"},
        {-1, 2, 0, 1.0f, "negative time mirrors"},
    };
    for (const auto& c : pingPong) {
        SCOPED_TRACE(c.why);
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected);
    }

    // Differences are reduced to the range above -180 up to and including 180. From 10 to 350 the
    // raw 340 becomes -20, and from 0 to -180 the result is +180, because only values above 180
    // have a turn taken off.
    const ScalarCase delta[] = {
        {10, 350, 0, -20.0f, "shorter way is backwards through 0"},
        {350, 10, 0, 20.0f, "shorter way is forwards through 360"},
        {0, 180, 0, 180.0f, "half a turn stays +180"},
        {0, 181, 0, -179.0f, "just past half a turn flips sign"},
        {0, -180, 0, 180.0f, "-180 reads as +180"},
        {0, 540, 0, 180.0f, "more than a turn"},
        {1080, 10, 0, 10.0f, "current several turns around"},
    };
    for (const auto& c : delta) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f);
    }

    // The result is a plus the shortest difference times the clamped t: 350 + 20 * 0.5 = 360. It
    // is not brought back into 0 to 360, so a caller that needs that range must wrap it.
    const ScalarCase lerpAngle[] = {
        {350, 10, 0.5f, 360.0f, "through 360, not wrapped"},
        {10, 350, 0.5f, 0.0f, "backwards through 0"},
        {0, 90, 2.0f, 90.0f, "t clamped"},
    };
    for (const auto& c : lerpAngle) {
        SCOPED_TRACE(c.why);
        // An absolute tolerance is needed because one row expects 0, where the four-ulp allowance
        // of EXPECT_FLOAT_EQ is next to nothing.
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.c), c.expected, 1e-4f);
    }
}

// The step is limited by the gap on the far side only. A negative step is not clamped, so from 0
// towards 10 a step of -2 ends at -2.
TEST(Mathf, MoveTowardsStepsWithoutOvershoot) {
    const ScalarCase cases[] = {
        {0, 10, 3, 3.0f, "a full step"},
        {0, 10, 20, 10.0f, "a step longer than the gap lands on the target"},
        {10, 0, 3, 7.0f, "downwards"},
        {0, 10, -2, -2.0f, "a negative step moves away"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.a, c.b, c.c), c.expected);
    }
    // The second row gives 10 and not 370: once the gap of 20 fits in the step of 30, the target
    // is returned as it was passed in, whereas a partial step counts on from the current angle.
    const ScalarCase angles[] = {
        {350, 10, 5, 355.0f, "the shorter way goes up through 360"},
        {350, 10, 30, 10.0f, "within the step: exactly the target"},
        {10, 350, 5, 5.0f, "the shorter way goes down through 0"},
    };
    for (const auto& c : angles) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(Mathf::MoveTowardsAngle(c.a, c.b, c.c), c.expected, 1e-4f);
    }
}

TEST(Mathf, SmoothDampFirstStepMatchesTheEngineFormula) {
    // omega = 2 / 0.3, x = omega * 0.02, e = 1 / (1 + x + 0.48x^2 + 0.235x^3), worked by hand.
    float velocity = 0.0f;
    // With e about 0.87533 the new value is 10 - (10 + 1.33333) * e = 0.07957, where 1.33333 is
    // omega * 10 * 0.02. The velocity is omega * 1.33333 * e = 7.7807.
    EXPECT_NEAR(Mathf::SmoothDamp(0, 10, velocity, 0.3f, 0.02f), 0.0795709f, 1e-5f);
    EXPECT_NEAR(velocity, 7.7807287f, 1e-4f);

    // maxSpeed 1 limits the change considered to maxSpeed * smoothTime = 0.3.
    velocity = 0.0f;
    // The step now works towards 0.3 instead of 10: 0.3 - (0.3 + 0.04) * e = 0.002387, and the
    // velocity is omega * 0.04 * e = 0.23342.
    EXPECT_NEAR(Mathf::SmoothDamp(0, 10, velocity, 0.3f, 0.02f, 1.0f), 0.0023871f, 1e-6f);
    EXPECT_NEAR(velocity, 0.2334219f, 1e-5f);

    // A step that would pass the target stops on it with zero velocity.
    velocity = 100.0f;
    // At a speed of 100 the formula alone would land near 11.75, beyond 10. The comparison is
    // exact because the target itself is returned, not a value computed close to it.
    EXPECT_EQ(Mathf::SmoothDamp(9.999f, 10, velocity, 0.3f, 0.02f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

// The velocity is passed by reference and carries the motion from one call to the next, so it must
// outlive the loop body. Checking each step against the target and the previous value catches an
// overshoot or a step back that the final value alone would hide.
TEST(Mathf, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
    float value = 0.0f, velocity = 0.0f, previous = 0.0f;
    for (int step = 0; step < 150; ++step) { // 3 s at 50 Hz, ten smoothing times
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 0.02f);
        ASSERT_LE(value, 10.0f) << "step " << step;
        ASSERT_GE(value, previous) << "step " << step;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

// The target behaves as the nearest equivalent of 10 seen from the current angle, which is 370
// when starting at 350. The angle is fed back unwrapped on every step and so settles on 370, not
// 10.
TEST(Mathf, SmoothDampAngleTakesTheShorterWay) {
    float angle = 350.0f, velocity = 0.0f;
    for (int step = 0; step < 150; ++step)
        angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.3f, 0.02f);
    EXPECT_NEAR(angle, 370.0f, 1e-2f); // went up through 360, never back down through 180
}

} // namespace
} // namespace engine
