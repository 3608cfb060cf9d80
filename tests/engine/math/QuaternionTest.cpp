// Quaternion: Euler order (Z, then X, then Y), the normalised eulerAngles getter, LookRotation,
// FromToRotation, the interpolations, RotateTowards, Angle and the dot-based equality, all in
// the left-handed, Y-up, +Z-forward world.
#include "MathExpect.h"

#include <cmath>

namespace engine {
namespace {

using test::Near;
using test::Negated;
using test::SameRotation;

const Vector3 kRight = Vector3::right(), kLeft = Vector3::left(), kUp = Vector3::up(),
              kDown = Vector3::down(), kForward = Vector3::forward(), kBack = Vector3::back();

// Each row turns one axis by whole quarter turns, so the result is another axis and can be checked
// by hand. In {90, 0, 90} the roll takes right to up and the pitch takes up to forward; with the
// pitch first, right would stay put and the roll would leave it pointing up.
TEST(Quaternion, EulerTurnsTheAxesLikeTheEngine) {
    const struct {
        Vector3 euler, in, out;
        const char* why;
    } cases[] = {
        {{0, 90, 0}, kForward, kRight, "positive yaw turns right"},
        {{0, 90, 0}, kRight, kBack, "yaw carries right to back"},
        {{90, 0, 0}, kForward, kDown, "positive pitch looks down"},
        {{90, 0, 0}, kUp, kForward, "pitch tips up forwards"},
        {{0, 0, 90}, kRight, kUp, "positive roll lifts right"},
        {{0, 0, 90}, kUp, kLeft, "roll tips up to the left"},
        {{0, -90, 0}, kForward, kLeft, "negative yaw turns left"},
        {{0, 450, 0}, kForward, kRight, "more than a turn"},
        // Order: z first, then x, then y (each row would differ under another order).
        {{0, 90, 90}, kRight, kUp, "roll lifts right to up, yaw leaves up alone"},
        {{90, 0, 90}, kRight, kForward, "roll lifts right to up, pitch tips it forwards"},
        {{90, 90, 0}, kUp, kRight, "pitch tips up forwards, yaw turns it right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out));
    }
    // Products apply right to left: (a * b) * v = a * (b * v).
    EXPECT_TRUE(Near((Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)) * kUp, kRight));
}

// Angles are in degrees, and the axis is normalised before use. The way back through ToAngleAxis
// therefore returns a unit axis, about (0.707, 0.707, 0) for the input (1, 1, 0).
TEST(Quaternion, AngleAxisAndToAngleAxis) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, kUp) * kForward, kRight));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 5, 0}) * kForward, kRight)); // axis length ignored
    EXPECT_TRUE(Near(Quaternion::AngleAxis(-90, kUp) * kForward, kLeft));
    // A zero vector cannot be normalised, so this input must take a path of its own instead of
    // spreading NaN into the quaternion.
    Quaternion none = Quaternion::AngleAxis(45, Vector3::zero());
    EXPECT_EQ(none.w, 1.0f); // no axis: identity
    EXPECT_EQ(none.x, 0.0f);

    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(60, {1, 1, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 60, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));
}

// The tolerance is set per row because accuracy depends on the pose. Near the poles yaw and roll
// are almost the same motion, so a small float error in the quaternion becomes a larger one in the
// angles.
struct EulerCase {
    Vector3 in, expected;
    float tolerance;
    const char* why;
};

// Angles do not always come back as they went in, since several triples describe one rotation.
// Pitch is read within 90 degrees of level, so 120 returns as 60 with yaw and roll at 180. At the
// downward pole {90, 30, 20} keeps only 30 - 20 = 10 as yaw, and at the upward pole {-90, 30, 20}
// keeps 30 + 20 = 50.
TEST(Quaternion, EulerAnglesReadBackNormalisedTo0To360) {
    const EulerCase cases[] = {
        {{10, 20, 30}, {10, 20, 30}, 1e-3f, "plain angles come back"},
        {{-10, -20, -30}, {350, 340, 330}, 1e-3f, "negative angles are made positive"},
        {{370, 400, 725}, {10, 40, 5}, 1e-3f, "whole turns are removed"},
        {{45, -135, 200}, {45, 225, 200}, 1e-3f, "z above 180 stays above 180"},
        {{-45, 0, 0}, {315, 0, 0}, 1e-3f, "negative pitch"},
        {{120, 0, 0}, {60, 180, 180}, 1e-3f, "pitch beyond 90 reads as yaw and roll of 180"},
        {{0, 180, 0}, {0, 180, 0}, 1e-3f, "half a turn of yaw"},
        {{0, 360, 0}, {0, 0, 0}, 1e-4f, "a full turn reads as 0"},
        // The near-zero rule: only angles below -0.005729578 get 360 added.
        {{0, -0.003f, 0}, {0, -0.003f, 0}, 1e-4f, "-0.003 yaw keeps its sign"},
        {{-0.003f, 0, 0}, {-0.003f, 0, 0}, 1e-4f, "-0.003 pitch keeps its sign"},
        {{0, 0, -0.003f}, {0, 0, -0.003f}, 1e-4f, "-0.003 roll keeps its sign"},
        {{0, 359.997f, 0}, {0, -0.003f, 0}, 1e-4f, "359.997 reads as -0.003"},
        {{0, -0.01f, 0}, {0, 359.99f, 0}, 1e-4f, "-0.01 is past the rule and wraps"},
        // Gimbal lock: at x = +-90 only y -/+ z is defined; the roll goes into y and z reads 0.
        {{90, 30, 20}, {90, 10, 0}, 1e-3f, "looking straight down: y - z"},
        {{-90, 30, 20}, {270, 50, 0}, 1e-3f, "looking straight up: y + z"},
        {{90, 0, 0}, {90, 0, 0}, 1e-3f, "straight down"},
        {{270, 0, 0}, {270, 0, 0}, 1e-3f, "straight up"},
        // Close to the pole the angles are still separate.
        {{89.9f, 30, 20}, {89.9f, 30, 20}, 1e-2f, "a tenth of a degree from looking down"},
        {{-89.8f, 30, 20}, {270.2f, 30, 20}, 1e-2f, "a fifth of a degree from looking up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The components are compared as read, without wrapping, so 359.997 and -0.003 count as
        // different here although they are nearly the same turn.
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_NEAR(e.x, c.expected.x, c.tolerance) << e;
        EXPECT_NEAR(e.y, c.expected.y, c.tolerance) << e;
        EXPECT_NEAR(e.z, c.expected.z, c.tolerance) << e;
    }
}

// The grid has 15 pitches and 7 values each for yaw and roll, 735 rotations in all. The assertions
// inside are fatal, so the test stops at the first bad combination.
TEST(Quaternion, EulerAnglesAlwaysRebuildTheSameRotation) {
    // A grid over the awkward places: the poles and their neighbourhoods, whole turns, tiny
    // negative angles. Every read-back must rebuild the rotation and stay in the 0..360 range.
    const float xs[] = {-270, -90.001f, -90,     -89.99f, -45,    -0.003f, 0,  0.003f,
                        45,   89.9f,    89.999f, 90,      90.01f, 135,     400};
    const float yzs[] = {-200, -90, -0.003f, 0, 33, 179.99f, 359.999f};
    for (float x : xs)
        for (float y : yzs)
            for (float z : yzs) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 e = q.eulerAngles();
                // The rotations are compared, not the angles, because the read-back triple may
                // legitimately differ from x, y, z, as it does for a pitch of 135.
                ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 2e-3f))
                    << "Euler(" << x << ", " << y << ", " << z << ")";
                for (float component : {e.x, e.y, e.z}) {
                    // The accepted range is 0 to 360 shifted down by the near-zero rule. An angle
                    // slightly below 0 keeps its sign, and the same sliver is missing at the top:
                    // 359.999 reads as -0.001.
                    ASSERT_GE(component, -0.005729578f) << e;
                    ASSERT_LE(component, 360.0f - 0.005729578f) << e;
                }
            }
}

// Forward fixes the direction and up only the roll about it. With forward along right, the up
// vector (0, 1, 1) is already at right angles and gives a roll of 45. When forward is parallel to
// up there is no roll to derive, so the last rows pin the fallbacks: a pure pitch of 90 for down,
// -90 for up, and identity for a zero forward.
TEST(Quaternion, LookRotation) {
    const struct {
        Vector3 forward, up;
        Quaternion expected;
        const char* why;
    } cases[] = {
        {kForward, kUp, Quaternion::identity(), "looking forward is no rotation"},
        {{0, 0, 5}, kUp, Quaternion::identity(), "length of forward is ignored"},
        {kRight, kUp, Quaternion::Euler(0, 90, 0), "looking right is a yaw of 90"},
        {kLeft, kUp, Quaternion::Euler(0, -90, 0), "looking left"},
        {kBack, kUp, Quaternion::Euler(0, 180, 0), "looking back"},
        {{1, 0, 1}, kUp, Quaternion::Euler(0, 45, 0), "diagonal"},
        {{0, 1, -1}, kUp, Quaternion::Euler(-45, 180, 0), "back and up"},
        {kForward, kRight, Quaternion::Euler(0, 0, -90), "up along right rolls by -90"},
        {kRight, {0, 1, 1}, Quaternion::Euler(0, 90, 45), "up not at right angles is projected"},
        // Forward parallel to up: the shortest turn from +Z.
        {kDown, kUp, Quaternion::Euler(90, 0, 0), "straight down"},
        {kUp, kUp, Quaternion::Euler(-90, 0, 0), "straight up"},
        {Vector3::zero(), kUp, Quaternion::identity(), "zero forward is identity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, c.expected));
        // The square root of the dot product with itself is the length. A result that is not unit
        // length would scale the vectors it rotates, and the error would grow as rotations are
        // multiplied.
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-6f);
    }
}

// The arbitrary pair has dot product -2 + 1 + 3 = 2 and lengths whose product is about 8.573, so
// its angle is acos(0.2333), about 76.509 degrees. For opposite vectors every perpendicular axis
// is a valid half turn. Four such directions are tried, because a helper axis fixed in advance
// would fail for the direction parallel to it.
TEST(Quaternion, FromToRotationIsTheShortestTurn) {
    const struct {
        Vector3 from, to;
        float angle;
        const char* why;
    } cases[] = {
        {kForward, kRight, 90, "quarter turn"},
        {kUp, kForward, 90, "quarter turn about right"},
        {{2, 0, 0}, {0, 0, -3}, 90, "lengths are ignored"},
        {{1, 2, 3}, {-2, 0.5f, 1}, 76.50946f, "arbitrary pair"},
        {kForward, kForward, 0, "same direction"},
        {kForward, kBack, 180, "opposite along Z"},
        {kRight, kLeft, 180, "opposite along X"},
        {kUp, kDown, 180, "opposite along Y"},
        {{1, 1, 1}, {-1, -1, -1}, 180, "opposite diagonal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Mapping one vector onto the other leaves a twist about the target free. The angle check
        // below closes that gap, since any extra twist makes the turn longer than the shortest
        // one.
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), c.angle, 1e-2f);
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-6f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(kForward, kRight), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(kUp, kForward), Quaternion::Euler(90, 0, 0)));
    // A zero vector has no direction to turn from, so the answer is identity.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::zero(), kRight), Quaternion::identity()));
}

TEST(Quaternion, LerpTakesTheShorterWayAndNormalises) {
    // Its components are y = w = 0.7071, so its dot product with identity is positive. Negated,
    // the dot product is negative, and that sign is what tells Lerp to flip one end.
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    // The same rotation with all signs flipped must not send Lerp the long way round.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity(), Negated(yaw90), 0.5f),
                             Quaternion::Euler(0, 45, 0)));
    // 190 degrees one way is 170 the other: half way is -85.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity(), Quaternion::Euler(0, 190, 0), 0.5f),
                             Quaternion::Euler(0, -85, 0)));
    // Componentwise, not along the arc: a quarter of the way is 21.598 degrees, not 22.5.
    Quaternion quarter = Quaternion::Lerp(Quaternion::identity(), yaw90, 0.25f);
    // At t = 0.25 the blend has y = 0.25 * 0.7071 = 0.17678 and w = 0.75 + 0.17678 = 0.92678.
    // Twice atan(0.17678 / 0.92678) is 21.598 degrees, and normalising changes the length but not
    // this angle.
    EXPECT_TRUE(SameRotation(quarter, Quaternion::Euler(0, 21.59816f, 0)));
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(quarter, quarter)), 1.0f, 1e-6f);
    // t is clamped.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity(), yaw90, 1.5f), yaw90));
    // A negative t is held at 0, so the start comes back instead of a turn the other way.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity(), yaw90, -0.5f), Quaternion::identity()));
}

// The clamped flag picks Slerp or SlerpUnclamped, so the same t = 2 can be shown stopping at 90
// and going on to 180. The nearly equal pair is 0.02 degrees apart, where dividing by the sine of
// the angle between them loses its footing. Its midpoint lies 0.01 from either end, ten times the
// tolerance of SameRotation, so returning an end would not pass.
TEST(Quaternion, SlerpFollowsTheArc) {
    const Quaternion id = Quaternion::identity(), yaw90 = Quaternion::Euler(0, 90, 0);
    const struct {
        Quaternion a, b;
        float t;
        bool clamped;
        Quaternion expected;
        const char* why;
    } cases[] = {
        {id, yaw90, 0.25f, true, Quaternion::Euler(0, 22.5f, 0), "uniform along the arc"},
        {id, yaw90, 2.0f, true, yaw90, "Slerp clamps t"},
        {id, Quaternion::Euler(0, 190, 0), 0.5f, true, Quaternion::Euler(0, -85, 0), "shorter way"},
        {id, Negated(yaw90), 0.5f, true, Quaternion::Euler(0, 45, 0), "flipped signs, same rotation"},
        {Quaternion::Euler(0, 0, 10), Quaternion::Euler(0, 0, 10.02f), 0.5f, true,
         Quaternion::Euler(0, 0, 10.01f), "nearly equal rotations"},
        {id, yaw90, 2.0f, false, Quaternion::Euler(0, 180, 0), "SlerpUnclamped goes on past b"},
        {id, yaw90, -0.5f, false, Quaternion::Euler(0, -45, 0), "SlerpUnclamped goes back past a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Quaternion q =
            c.clamped ? Quaternion::Slerp(c.a, c.b, c.t) : Quaternion::SlerpUnclamped(c.a, c.b, c.t);
        EXPECT_TRUE(SameRotation(q, c.expected));
    }
}

// The fraction of the arc travelled is maxDegrees divided by the gap, limited to 1 at the top but
// not at the bottom. From roll 80 to -40 the gap is 120, so a step of 50 ends at 30. A step of -30
// over a gap of 90 gives a fraction of -1/3 and turns to -30.
TEST(Quaternion, RotateTowardsStepsWithoutOvershoot) {
    const Quaternion id = Quaternion::identity(), yaw90 = Quaternion::Euler(0, 90, 0);
    const struct {
        Quaternion from, to;
        float maxDegrees;
        Quaternion expected;
        const char* why;
    } cases[] = {
        {id, yaw90, 30, Quaternion::Euler(0, 30, 0), "a full step"},
        {id, yaw90, 90, yaw90, "a step equal to the gap"},
        {id, yaw90, 200, yaw90, "a longer step stops on the target"},
        {Quaternion::Euler(0, 0, 80), Quaternion::Euler(0, 0, -40), 50, Quaternion::Euler(0, 0, 30),
         "roll down"},
        {id, Quaternion::Euler(0, 190, 0), 40, Quaternion::Euler(0, -40, 0), "the shorter way round"},
        {id, yaw90, -30, Quaternion::Euler(0, -30, 0), "a negative step turns away"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // SameRotation ignores the sign of the quaternion, which suits these rows because only the
        // orientation reached matters.
        EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(c.from, c.to, c.maxDegrees), c.expected, 2e-3f));
    }
    // Angle 0 returns `to` itself, with its own signs, even when it is the negated `from` or
    // only within the equality tolerance of it.
    for (Quaternion to : {Quaternion(0, 0, 0, -1), Quaternion::Euler(0, 0.05f, 0)}) {
        // For the 0.05 degree yaw the dot product with identity is about 1 - 1e-7, above the 1 -
        // 1e-6 limit, so the angle reads as 0 and the target is returned although it is not
        // identical. The four components are compared one by one, because SameRotation could not
        // tell q from -q and operator== would accept values that are merely close.
        Quaternion r = Quaternion::RotateTowards(id, to, 10);
        EXPECT_EQ(r.x, to.x);
        EXPECT_EQ(r.y, to.y);
        EXPECT_EQ(r.z, to.z);
        EXPECT_EQ(r.w, to.w);
    }
}

TEST(Quaternion, AngleDotAndEquality) {
    const Quaternion id = Quaternion::identity();
    // The angle is twice acos of the absolute dot product. For the yaw and pitch quarter turns the
    // dot product is 0.7071 * 0.7071 = 0.5, which gives 2 * 60 = 120. The absolute value turns 270
    // into 90 and makes -q equal to q. The 1 - 1e-6 limit means that turns below about 0.16
    // degrees read as 0.
    const struct {
        Quaternion a, b;
        float angle;
        const char* why;
    } angles[] = {
        {id, Quaternion::Euler(0, 90, 0), 90, "quarter turn"},
        {id, Quaternion::Euler(0, 180, 0), 180, "half turn"},
        {id, Quaternion::Euler(0, 270, 0), 90, "270 one way is 90 the other"},
        {Quaternion::Euler(0, 90, 0), Quaternion::Euler(90, 0, 0), 120, "dot 0.5 between two quarter turns"},
        {Quaternion::Euler(10, 20, 30), Negated(Quaternion::Euler(10, 20, 30)), 0, "q and -q"},
        {id, Quaternion::Euler(0, 0.05f, 0), 0, "dot above 1 - 1e-6 reads as 0"},
        {id, Quaternion::Euler(0, 0.5f, 0), 0.5f, "dot below 1 - 1e-6 is measured"},
    };
    for (const auto& c : angles) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.angle, 1e-2f);
    }

    // 5 + 12 + 21 + 32 = 70, so leaving out any one component would change the result.
    EXPECT_FLOAT_EQ(Quaternion::Dot(Quaternion(1, 2, 3, 4), Quaternion(5, 6, 7, 8)),
                    70.0f); // all four components

    // Equality uses the signed dot product, unlike Angle. Two quaternions may therefore be an
    // angle of 0 apart and still compare unequal, as with q and -q, or with identity and a full
    // turn, whose w is cos(180) = -1. Code that asks whether two orientations match should compare
    // the angle instead.
    const struct {
        Quaternion a, b;
        bool equal;
        const char* why;
    } equalities[] = {
        {Quaternion::Euler(10, 20, 30), Quaternion::Euler(10, 20, 30), true, "same"},
        {id, Quaternion::Euler(0, 0.05f, 0), true, "dot above 1 - 1e-6"},
        {id, Quaternion::Euler(0, 0.5f, 0), false, "dot below 1 - 1e-6"},
        {Quaternion::Euler(10, 20, 30), Negated(Quaternion::Euler(10, 20, 30)), false,
         "-q: same turn, dot -1"},
        {id, Quaternion::Euler(0, 360, 0), false, "a full turn has w = -1"},
    };
    for (const auto& c : equalities) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.a == c.b, c.equal);
        // The two operators must stay exact opposites for every pair.
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(Quaternion, NormalizeAndInverse) {
    Quaternion zero(0, 0, 0, 0);
    EXPECT_EQ(Quaternion::Normalize(zero).w, 1.0f); // below the smallest float: identity
    // The length of (1, 1, 1, 1) is 2, so each component becomes 0.5.
    Quaternion half = Quaternion::Normalize({1, 1, 1, 1});
    EXPECT_FLOAT_EQ(half.x, 0.5f);
    EXPECT_FLOAT_EQ(half.w, 0.5f);
    // Dividing by the length 4.243 leaves y = w = 0.7071, which is a yaw of 90.
    Quaternion scaled = Quaternion(0, 3, 0, 3).normalized();
    EXPECT_TRUE(SameRotation(scaled, Quaternion::Euler(0, 90, 0)));

    Quaternion q = Quaternion::Euler(10, 20, 30);
    // Multiplying on either side must cancel the rotation. The comparison allows for rounding but
    // still requires a dot product near +1, so an inverse with all signs flipped would give w = -1
    // and fail here.
    EXPECT_TRUE(Quaternion::Inverse(q) * q == Quaternion::identity());
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity());
    // Yaw 90 takes forward to right, so its inverse has to bring right back to forward.
    EXPECT_TRUE(Near(Quaternion::Inverse(Quaternion::Euler(0, 90, 0)) * kRight, kForward));
}

} // namespace
} // namespace engine
