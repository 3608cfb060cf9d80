// Spline paths (evaluation by length fraction on straight and curved paths, local space,
// editing, projection) and the follower (speed, placement, wrap modes, end notification).
#include "tests/support/EngineTest.h"

#include "engine/core/Register.h"
#include "engine/core/TypeRegistry.h"
#include "engine/spline/Register.h"
#include "engine/spline/SplineFollower.h"

#include <cmath>

using namespace engine;

namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol) {
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

class SplineTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        RegisterCoreTypes();
        RegisterSplineTypes();
    }

    SplinePath* MakePath(SplineType type, std::vector<Vector3> positions,
                         SplineSpace space = SplineSpace::World) {
        auto* path = GameObject::Create("Path")->AddComponent<SplinePath>();
        path->type = type;
        path->space = space;
        std::vector<SplinePoint> pts;
        for (Vector3 p : positions)
            pts.emplace_back(p);
        path->SetPoints(pts, space);
        return path;
    }

    SplineFollower* MakeFollower(SplinePath* path, float speed,
                                 SplineWrapMode mode = SplineWrapMode::Default) {
        auto* f = GameObject::Create("Car")->AddComponent<SplineFollower>();
        f->spline = Ref<SplinePath>(path);
        f->followSpeed = speed;
        f->wrapMode = mode;
        return f;
    }
};

TEST_F(SplineTest, StraightPathsEvaluateByFractionOfTheirLength) {
    // Uneven spacing: a Catmull-Rom curve through collinear points stays on the line, and the
    // length table turns fractions into distances.
    for (SplineType type : {SplineType::Linear, SplineType::CatmullRom}) {
        SplinePath* path = MakePath(type, {{0, 0, 0}, {2, 0, 0}, {10, 0, 0}});
        EXPECT_NEAR(path->CalculateLength(), 10.0, 1e-3) << int(type);
        EXPECT_TRUE(Near(path->EvaluatePosition(0.5), {5, 0, 0}, type == SplineType::Linear ? 1e-4f : 0.05f))
            << int(type);
        EXPECT_TRUE(Near(path->EvaluatePosition(0.0), {0, 0, 0}, 1e-5f));
        EXPECT_TRUE(Near(path->EvaluatePosition(1.0), {10, 0, 0}, 1e-4f));
        EXPECT_TRUE(Near(path->EvaluateDirection(0.3), {1, 0, 0}, 1e-4f));
        EXPECT_TRUE(Near(path->Evaluate(0.3).up, {0, 1, 0}, 1e-4f));
        EXPECT_NEAR(path->CalculateLength(0.25, 0.75), 5.0, 1e-3);
        EXPECT_NEAR(path->Travel(0.1, 3.0), 0.4, 1e-6);
        EXPECT_NEAR(path->Project({7, 3, 0}), 0.7, 0.005);
    }
}

TEST_F(SplineTest, BezierQuarterCircleHasTheArcsLengthAndTangents) {
    // Handles at 0.5523 r along the tangents make a cubic within 0.03 % of a circle's quarter.
    const float r = 10.0f, k = 0.55228475f * r;
    auto* path = GameObject::Create("Arc")->AddComponent<SplinePath>();
    path->type = SplineType::Bezier;
    SplinePoint a({r, 0, 0}), b({0, 0, r});
    a.SetTangent2({r, 0, k});
    b.SetTangent({k, 0, r});
    path->SetPoints({a, b});
    EXPECT_NEAR(path->CalculateLength(), 3.14159265 * r / 2, 0.01);
    SplineSample mid = path->Evaluate(0.5);
    const float c = r * 0.70710678f;
    EXPECT_TRUE(Near(mid.position, {c, 0, c}, 0.01f));
    EXPECT_TRUE(Near(mid.forward, Vector3(-1, 0, 1).normalized(), 0.01f)) << "tangent to the circle";
    EXPECT_TRUE(Near(path->EvaluateDirection(0.0), {0, 0, 1}, 1e-3f));
    EXPECT_TRUE(Near(a.tangent, {r, 0, -k}, 1e-5f)) << "a mirrored point mirrors its other handle";
}

TEST_F(SplineTest, CatmullRomPassesThroughItsPointsAndClosedPathsJoinUp) {
    SplinePath* path = MakePath(SplineType::CatmullRom, {{0, 0, 0}, {5, 0, 5}, {10, 0, 0}, {5, 0, -5}});
    for (int i = 0; i < 4; ++i) {
        Vector3 p = path->points[i].position;
        EXPECT_TRUE(Near(path->EvaluatePosition(path->Project(p)), p, 0.02f)) << "point " << i;
    }
    double open = path->CalculateLength();
    path->isClosed = true;
    path->Rebuild();
    EXPECT_GT(path->CalculateLength(), open + 5.0);
    EXPECT_TRUE(Near(path->EvaluatePosition(1.0), {0, 0, 0}, 1e-4f));
}

TEST_F(SplineTest, LocalPathsMoveWithTheirObjectAndConvertPoints) {
    SplinePath* path = MakePath(SplineType::Linear, {{0, 0, 0}, {0, 0, 10}}, SplineSpace::Local);
    EXPECT_TRUE(Near(path->EvaluatePosition(1.0), {0, 0, 10}, 1e-4f));
    path->transform()->SetLocalPosition({0, 0, -5}); // the reverse-gear shift of a guide path
    EXPECT_TRUE(Near(path->EvaluatePosition(1.0), {0, 0, 5}, 1e-4f)) << "rebuilt after the move";
    path->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Near(path->GetPoint(1).position, {10, 0, -5}, 1e-4f));
    EXPECT_TRUE(Near(path->GetPoint(1, SplineSpace::Local).position, {0, 0, 10}, 1e-6f));

    // Edit the third-point way: read in local space, move it, write it back, rebuild.
    SplinePoint p = path->GetPoint(1, SplineSpace::Local);
    p.position.z = 20;
    path->SetPoint(1, p, SplineSpace::Local);
    path->Rebuild();
    EXPECT_NEAR(path->CalculateLength(), 20.0, 1e-3);
    SplinePoint w = path->GetPoint(0);
    w.position = {0, 0, 0};
    path->SetPoint(0, w); // world in, stored local
    EXPECT_TRUE(Near(path->points[0].position, {-5, 0, 0}, 1e-4f));

    LogCapture capture;
    path->SetPoint(7, p);
    EXPECT_TRUE(capture.Contains("cannot set point 7", LogType::Error));
}

TEST_F(SplineTest, FollowerMovesAtItsSpeedAndAnnouncesTheEndOnce) {
    SplinePath* path = MakePath(SplineType::Linear, {{0, 0, 0}, {10, 0, 0}});
    SplineFollower* car = MakeFollower(path, 5.0f);
    int ends = 0;
    car->onEndReached.AddListener([&] {
        ++ends;
        EXPECT_TRUE(Near(car->transform()->position(), {10, 0, 0}, 1e-4f)) << "already standing at the end";
    });
    Simulate(1.0f);
    EXPECT_NEAR(car->GetPercent(), 0.5, 0.01);
    EXPECT_TRUE(Near(car->transform()->forward(), {1, 0, 0}, 1e-4f));
    Simulate(2.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_DOUBLE_EQ(car->GetPercent(), 1.0);

    // Train style: stop, place back at the start, go again; the end is announced again.
    car->follow = false;
    car->SetPercent(0.0);
    EXPECT_TRUE(Near(car->transform()->position(), {0, 0, 0}, 1e-5f));
    Simulate(1.0f);
    EXPECT_DOUBLE_EQ(car->GetPercent(), 0.0) << "not following";
    car->follow = true;
    Simulate(2.1f);
    EXPECT_EQ(ends, 2);
}

TEST_F(SplineTest, FollowerStandsStillAtTimeScaleZeroAndWhenDisabled) {
    SplinePath* path = MakePath(SplineType::Linear, {{0, 0, 0}, {10, 0, 0}});
    SplineFollower* car = MakeFollower(path, 1.0f);
    Step();
    car->SetPercent(0.3);
    Time::SetTimeScale(0.0f);
    Simulate(1.0f);
    EXPECT_DOUBLE_EQ(car->GetPercent(), 0.3);
    Time::SetTimeScale(1.0f);
    car->SetEnabled(false);
    Simulate(1.0f);
    EXPECT_DOUBLE_EQ(car->GetPercent(), 0.3);
    car->SetEnabled(true);
    Simulate(1.0f);
    EXPECT_NEAR(car->GetPercent(), 0.4, 0.002);
}

TEST_F(SplineTest, ASearchFromAHintFindsTheSamePlace) {
    // A path with a zero-length segment (a repeated point) and uneven spacing; every hint,
    // good, stale or out of range, gives the sample a fresh search gives.
    SplinePath* path =
        MakePath(SplineType::CatmullRom, {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {10, 0, 3}, {12, 0, 9}});
    for (double p : {-0.5, 0.0, 1e-9, 0.1, 0.25, 0.3333, 0.5, 0.75, 0.999999, 1.0, 1.5}) {
        SplineSample fresh = path->Evaluate(p);
        for (int hint : {-7, -1, 0, 1, 5, 17, 18, 40, 63, 64, 1000}) {
            SCOPED_TRACE(std::to_string(p) + " from " + std::to_string(hint));
            int h = hint;
            SplineSample found = path->Evaluate(p, h);
            EXPECT_EQ(found.position.x, fresh.position.x);
            EXPECT_EQ(found.position.z, fresh.position.z);
            EXPECT_EQ(found.forward.x, fresh.forward.x);
            int again = h;
            path->Evaluate(p, again);
            EXPECT_EQ(again, h) << "the hint left is the interval found";
        }
    }
}

TEST_F(SplineTest, ACursorGivesTheSampleAFreshSearchGives) {
    // A cursor walked along each path, forwards, backwards and by jumps, through zero-length
    // intervals and a repeated point, and kept across an edit, a move of a local path and a
    // change of curve type without a rebuild: every field of every sample equals a fresh
    // Evaluate's, to the bit. A sample rate of 7 (no exact inverse) goes by division.
    auto same = [](const SplineSample& a, const SplineSample& b) {
        auto eq = [](Vector3 u, Vector3 v) { return u.x == v.x && u.y == v.y && u.z == v.z; };
        return eq(a.position, b.position) && eq(a.forward, b.forward) && eq(a.up, b.up) && a.size == b.size &&
               a.color.r == b.color.r && a.color.a == b.color.a && a.percent == b.percent;
    };
    std::vector<double> walk;
    for (int i = 0; i <= 400; ++i)
        walk.push_back(i / 400.0);
    for (int i = 400; i >= 0; i -= 3)
        walk.push_back(i / 400.0);
    for (double p : {0.9, 0.1, -0.2, 1.3, 0.5, 0.5000001, 0.0, 1.0})
        walk.push_back(p);
    struct Case {
        const char* name;
        SplineType type;
        SplineSpace space;
        int rate;
        std::vector<Vector3> points;
    };
    const std::vector<Case> cases = {
        {"linear loop",
         SplineType::Linear,
         SplineSpace::World,
         16,
         {{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}, {-6, 0, 6}}},
        {"linear, repeated point, rate 7",
         SplineType::Linear,
         SplineSpace::World,
         7,
         {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {9, 1, 4}}},
        {"local linear", SplineType::Linear, SplineSpace::Local, 16, {{0, 0, 0}, {10, 0, 3}, {10, 2, 20}}},
        {"catmull-rom",
         SplineType::CatmullRom,
         SplineSpace::World,
         16,
         {{0, 0, 0}, {5, 0, 5}, {10, 0, 0}, {12, 3, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplinePath* path = MakePath(c.type, c.points, c.space);
        path->sampleRate = c.rate;
        path->isClosed = c.type == SplineType::Linear && c.space == SplineSpace::World;
        SplinePoint tilted = path->GetPoint(1, c.space);
        tilted.normal = {0.3f, 1, 0};
        tilted.size = 3.0f;
        tilted.color = Color::red();
        path->SetPoint(1, tilted, c.space);
        SplineCursor cursor;
        SplineSample sample;
        auto check = [&](const char* stage) {
            for (double p : walk) {
                SplineSample fresh = path->Evaluate(p);
                path->EvaluateLooked(p, cursor, sample);
                ASSERT_TRUE(same(sample, fresh)) << stage << " at " << p;
            }
        };
        check("first walk");
        path->SetPoint(2, SplinePoint(c.points[2] + Vector3{1, 0, 1}), c.space);
        path->EnsureBuilt();
        check("after an edit");
        path->transform()->SetPositionAndRotation({3, 0, 1}, Quaternion::Euler(0, 30, 0));
        path->EnsureBuilt();
        check("after a move");
        path->type = c.type == SplineType::Linear ? SplineType::CatmullRom : SplineType::Linear;
        check("after a change of type");
    }
}

TEST_F(SplineTest, AFollowerMovedToAnotherPathStandsOnTheNewOne) {
    // Two paths built as often as each other, the follower's path switched through the field
    // (as content and game code do): what it kept of the old path must not place it on the new.
    SplinePath* a = MakePath(SplineType::Linear, {{0, 0, 0}, {10, 0, 0}});
    SplinePath* b = MakePath(SplineType::Linear, {{0, 0, 5}, {0, 0, 25}});
    SplineFollower* car = MakeFollower(a, 0.0f);
    car->SetPercent(0.5);
    EXPECT_TRUE(Near(car->transform()->position(), {5, 0, 0}, 1e-4f));
    EXPECT_NEAR(b->CalculateLength(), 20.0, 1e-4);
    car->spline = Ref<SplinePath>(b);
    car->SetPercent(0.25); // 5 m along either path
    EXPECT_TRUE(Near(car->transform()->position(), {0, 0, 10}, 1e-4f));
    EXPECT_TRUE(Near(car->transform()->forward(), {0, 0, 1}, 1e-4f));
    car->spline = Ref<SplinePath>(a);
    car->SetFollowSpeed(10.0f);
    Step(); // moves on a from 0.25 (where it stood on b)
    EXPECT_TRUE(Near(car->transform()->position(), {float(10 * car->GetPercent()), 0, 0}, 1e-4f));
}

TEST_F(SplineTest, PointsRemovedStraightFromTheListRebuildThePath) {
    // `points` is public: dropping points without a rebuild must not leave a table whose
    // segments read points that are gone.
    SplinePath* path = MakePath(SplineType::Linear, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    SplineFollower* car = MakeFollower(path, 2.0f);
    car->SetPercent(0.9);
    EXPECT_NEAR(path->CalculateLength(), 30.0, 1e-4);
    path->points.resize(2);
    EXPECT_NEAR(path->CalculateLength(), 10.0, 1e-4);
    EXPECT_TRUE(Near(path->EvaluatePosition(0.9), {9, 0, 0}, 1e-4f));
    Step();
    EXPECT_TRUE(Near(car->transform()->position(), {float(10 * car->GetPercent()), 0, 0}, 1e-4f));
}

TEST_F(SplineTest, AFollowerHeldAtSpeedZeroStaysOnItsPathAndTurnsWithIt) {
    // Standing still is cheap, but it is still the path that places the object: moved or
    // turned by something else, under a parent that moves, on a path that changes or at a
    // reversed speed, it is put back where the path says.
    SplinePath* path = MakePath(SplineType::Linear, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    SplineFollower* car = MakeFollower(path, 0.0f);
    car->SetPercent(0.25);
    Step();
    EXPECT_TRUE(Near(car->transform()->position(), {5, 0, 0}, 1e-4f));
    car->transform()->SetPosition({3, 3, 3});
    car->transform()->SetRotation(Quaternion::Euler({0, 45, 0}));
    Step();
    EXPECT_TRUE(Near(car->transform()->position(), {5, 0, 0}, 1e-4f)) << "moved away: put back";
    EXPECT_TRUE(Near(car->transform()->forward(), {1, 0, 0}, 1e-4f)) << "turned away: turned back";
    car->followSpeed = -0.0001f; // reversed (and all but still): it faces back along the path
    Step();
    EXPECT_TRUE(Near(car->transform()->forward(), {-1, 0, 0}, 1e-3f));
    car->followSpeed = 0.0f;
    path->SetPoints({SplinePoint({0, 0, 0}), SplinePoint({0, 0, 20})});
    Step();
    EXPECT_TRUE(Near(car->transform()->position(), {0, 0, 5}, 1e-3f)) << "the path changed under it";
    EXPECT_TRUE(Near(car->transform()->forward(), {0, 0, 1}, 1e-4f));
    auto* holder = GameObject::Create("Holder");
    car->transform()->SetParent(holder->transform());
    Step();
    holder->transform()->SetPosition({0, 5, 0});
    Step();
    EXPECT_TRUE(Near(car->transform()->position(), {0, 0, 5}, 1e-3f)) << "its parent moved";
}

TEST_F(SplineTest, WrapModesAtTheEndsAndPlacementPastTheEnd) {
    SplinePath* path = MakePath(SplineType::Linear, {{0, 0, 0}, {10, 0, 0}});
    SplineFollower* loop = MakeFollower(path, 10.0f, SplineWrapMode::Loop);
    SplineFollower* pong = MakeFollower(path, 10.0f, SplineWrapMode::PingPong);
    SplineFollower* back = MakeFollower(path, -10.0f);
    int loopEnds = 0, pongEnds = 0, pongStarts = 0, backStarts = 0;
    loop->onEndReached.AddListener([&] { ++loopEnds; });
    pong->onEndReached.AddListener([&] { ++pongEnds; });
    pong->onBeginningReached.AddListener([&] { ++pongStarts; });
    back->onBeginningReached.AddListener([&] { ++backStarts; });
    back->startPercent = 1.0;
    Simulate(1.25f);
    EXPECT_NEAR(loop->GetPercent(), 0.25, 0.02);
    EXPECT_NEAR(pong->GetPercent(), 0.75, 0.02);
    EXPECT_EQ(pong->direction(), -1);
    EXPECT_TRUE(Near(pong->transform()->forward(), {-1, 0, 0}, 1e-4f)) << "faces the way back";
    EXPECT_DOUBLE_EQ(back->GetPercent(), 0.0);
    EXPECT_TRUE(Near(back->transform()->forward(), {-1, 0, 0}, 1e-4f));
    Simulate(1.0f);
    EXPECT_EQ(loopEnds, 2);
    EXPECT_EQ(pongEnds, 1);
    EXPECT_EQ(pongStarts, 1);
    EXPECT_EQ(backStarts, 1);

    // Cars spaced past the end of a path: clamped, wrapped or reflected by the mode.
    loop->SetPercent(1.2);
    pong->SetPercent(1.2);
    back->SetPercent(1.2);
    EXPECT_NEAR(loop->GetPercent(), 0.2, 1e-9);
    EXPECT_NEAR(pong->GetPercent(), 0.8, 1e-9);
    EXPECT_DOUBLE_EQ(back->GetPercent(), 1.0);
}

TEST_F(SplineTest, FollowerFieldsAreRegistered) {
    const TypeInfo* f = TypeRegistry::Instance().Find("SplineFollower");
    ASSERT_NE(f, nullptr);
    for (const char* field : {"spline", "followSpeed", "follow", "wrapMode", "startPercent", "onEndReached"})
        EXPECT_NE(f->FindField(field), nullptr) << field;
    const TypeInfo* p = TypeRegistry::Instance().Find("SplinePoint");
    ASSERT_NE(p, nullptr);
    for (const char* field : {"position", "tangent", "tangent2", "normal", "size", "color", "type"})
        EXPECT_NE(p->FindField(field), nullptr) << field;
}

TEST_F(SplineTest, StraightSegmentsTurnWithEditsMovesAndTwistedNormals) {
    // A straight segment keeps its direction and up over its length; they must still follow
    // an edit of the points, a turn of a local path's object, a change of curve type and
    // normals that differ at the two ends.
    SplinePath* path = MakePath(SplineType::Linear, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, SplineSpace::Local);
    EXPECT_TRUE(Near(path->EvaluateDirection(0.25), {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(Near(path->EvaluateDirection(0.75), {0, 0, 1}, 1e-5f));

    path->SetPoint(1, SplinePoint({0, 0, 10}), SplineSpace::Local);
    EXPECT_TRUE(Near(path->EvaluateDirection(0.25), {0, 0, 1}, 1e-5f)) << "after an edit";
    EXPECT_TRUE(Near(path->EvaluateDirection(0.75), {1, 0, 0}, 1e-5f)) << "after an edit";

    path->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Near(path->EvaluateDirection(0.25), {1, 0, 0}, 1e-5f)) << "after a turn";
    path->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_TRUE(Near(path->Evaluate(0.25).up, {-1, 0, 0}, 1e-5f)) << "after a roll";
    path->transform()->SetRotation(Quaternion::identity());

    // Up leaning from +y at the start of the first segment to +x at its end: halfway it
    // stands at 45°, square to the direction of travel (+z).
    SplinePoint end = path->GetPoint(1, SplineSpace::Local);
    end.normal = {1, 0, 0};
    path->SetPoint(1, end, SplineSpace::Local);
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(Near(path->Evaluate(0.25).up, {h, h, 0}, 1e-4f));
    EXPECT_TRUE(Near(path->Evaluate(0.1).up, Vector3(0.2f, 0.8f, 0).normalized(), 1e-4f));

    // Through the same points as a Catmull-Rom curve the direction bends at once, also on a
    // segment that was straight with one normal.
    end.normal = Vector3::up();
    path->SetPoint(1, end, SplineSpace::Local);
    EXPECT_TRUE(Near(path->EvaluateDirection(0.45), {0, 0, 1}, 1e-5f));
    path->type = SplineType::CatmullRom;
    Vector3 curved = path->EvaluateDirection(0.45);
    EXPECT_GT(curved.x, 0.05f) << "the Catmull-Rom direction, not the straight segment's";
}

TEST_F(SplineTest, AFollowerTraceIsTheSameToTheBit) {
    // Followers of every kind (loop, ping-pong, stopping at the end, backwards, a child, one
    // that only turns, on straight, curved and local paths) driven for 20 s of frames of
    // uneven length, with stops and starts, a path edit and a move of a local path on the
    // way. Every frame's fractions, directions and world poses go into one hash, checked
    // against the trace the game has always made: a cheaper update must not move any
    // follower by a bit. Every pose is also the one a fresh evaluation of the path gives.
    SplinePath* loop = MakePath(SplineType::Linear,
                                {{-60, 0.02f, -60}, {60, 0.02f, -60}, {60, 0.02f, 60}, {-60, 0.02f, 60}});
    loop->isClosed = true;
    SplinePath* open = MakePath(SplineType::Linear, {{0, 0, 0}, {30, 0, 0}, {30, 4, 25}});
    SplinePoint tilted = open->GetPoint(1);
    tilted.normal = {0.2f, 1, 0};
    open->SetPoint(1, tilted);
    SplinePath* curve = MakePath(SplineType::CatmullRom, {{0, 0, 0}, {15, 0, 12}, {30, 0, 0}, {44, 3, 20}});
    SplinePath* local =
        MakePath(SplineType::Linear, {{0, 0, 0}, {20, 0, 5}, {20, 0, 40}}, SplineSpace::Local);
    local->transform()->SetPositionAndRotation({5, 0, -3}, Quaternion::Euler(0, 20, 0));

    std::vector<SplineFollower*> all;
    for (int i = 0; i < 6; ++i) {
        all.push_back(MakeFollower(loop, 8.0f + float(i), SplineWrapMode::Loop));
        all.back()->startPercent = 0.1 * i;
    }
    all.push_back(MakeFollower(open, 7.0f, SplineWrapMode::PingPong));
    all.push_back(MakeFollower(open, -5.0f, SplineWrapMode::Loop));
    all.push_back(MakeFollower(curve, 9.0f, SplineWrapMode::PingPong));
    all.push_back(MakeFollower(curve, 6.0f));
    all.push_back(MakeFollower(local, 4.0f, SplineWrapMode::Loop));
    SplineFollower* child = MakeFollower(loop, 10.0f, SplineWrapMode::Loop);
    auto* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({0, 1, 0});
    child->transform()->SetParent(holder->transform());
    all.push_back(child);
    SplineFollower* turnOnly = MakeFollower(curve, 5.0f, SplineWrapMode::Loop);
    turnOnly->applyPosition = false;
    all.push_back(turnOnly);
    int ends = 0;
    for (SplineFollower* f : all) {
        f->onEndReached.AddListener([&ends] { ++ends; });
        f->onBeginningReached.AddListener([&ends] { ends += 100; });
    }

    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t k = 0; k < n; ++k)
            h = (h ^ bytes[k]) * 1099511628211ull;
    };
    bool placedAsEvaluated = true;
    for (int frame = 0; frame < 1200; ++frame) {
        // Frames of 1/60 s with now and then a long one, and a frame of no time.
        const float dt = frame % 97 == 0 ? 0.05f : frame % 131 == 0 ? 0.0f : 1.0f / 60.0f;
        // A car stopping and going again as a queue would, and a path edited and moved.
        if (frame % 90 == 30) all[2]->SetFollowSpeed(0.0f);
        if (frame % 90 == 75) all[2]->SetFollowSpeed(10.0f);
        if (frame == 400) {
            SplinePoint p = curve->GetPoint(2);
            p.SetPosition(p.position + Vector3{0, 2, 3});
            curve->SetPoint(2, p);
        }
        if (frame == 700) local->transform()->SetPosition({8, 1, -3});
        engine->Step(dt);
        for (SplineFollower* f : all) {
            const double percent = f->GetPercent();
            const int direction = f->direction();
            const Vector3 at = f->transform()->position();
            const Quaternion turn = f->transform()->rotation();
            mix(&percent, sizeof percent);
            mix(&direction, sizeof direction);
            mix(&at, sizeof at);
            mix(&turn, sizeof turn);
            if (f->applyPosition && f->transform()->parent() == nullptr) {
                const Vector3 want = f->spline->Evaluate(percent).position;
                placedAsEvaluated &= at.x == want.x && at.y == want.y && at.z == want.z;
            }
        }
    }
    mix(&ends, sizeof ends);
    EXPECT_TRUE(placedAsEvaluated);
    EXPECT_EQ(h, 9191032749553952905ull) << "the trace changed";
}

} // namespace
