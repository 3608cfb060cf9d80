// The off-screen arrow (hidden on screen, at the clamped edge point off screen, mirrored
// behind the camera, gone after level completion), the spline path bent by the wheel, and
// the text bubble over the vehicle.
#include "tests/vehicles/guidance/GuidanceTest.h"

#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"
#include "vehicles/guidance/CarText.h"
#include "vehicles/guidance/OffscreenIndicator.h"
#include "vehicles/guidance/PathIndicator.h"
#include "vehicles/guidance/VehicleDirectionalLine.h"

#include "engine/core/Log.h"
#include "engine/render/TextMeshLabel.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Checks three guidance helpers by placing objects, advancing frames and reading back positions,
// scales and log entries. The arrow tests work in pixels: the screen is 540 by 960 and the padding
// 40, so the arrow's range is 40 to 500 across and 40 to 920 up, with the centre at (270, 480).
// MakeIndicator only wires the parts, and the arrow is updated by the Step that follows. The path
// tests build their own parts, while the text tests share a second fixture whose SetUp already
// runs one frame.
class IndicatorTest : public guidetest::GuidanceTest {
protected:
    OffscreenIndicator* MakeIndicator() {
        arrow = MakeRect("Arrow", canvas->transform(), {0, 0}, {60, 60});
        auto* o = GameObject::Create("Indicator")->AddComponent<OffscreenIndicator>();
        o->indicatorUI = arrow;
        o->brain = brain;
        o->minimumPadding = 40;
        o->SetPlayer(GameObject::Create("Player")->transform());
        goal = GameObject::Create("Goal")->transform();
        o->SetTarget(goal);
        return o;
    }
    /// The arrow's pointing direction on screen (its local up).
    Vector2 ArrowDirection() const {
        Vector3 up = arrow->rotation() * Vector3::up();
        return {up.x, up.y};
    }
    RectTransform* arrow = nullptr;
    Transform* goal = nullptr;
};

TEST_F(IndicatorTest, TheArrowSitsAtTheClampedEdgePointAndPointsThere) {
    OffscreenIndicator* o = MakeIndicator();
    Step();
    EXPECT_EQ(o->screenWidth, 540.0f);
    EXPECT_EQ(o->screenHeight, 960.0f);
    EXPECT_EQ(o->GetTarget(), goal);
    struct Case {
        const char* what;
        Vector3 goal;
        bool shown;
        Vector2 at;       // arrow position when shown
        Vector2 pointing; // its direction when shown
    } cases[] = {
        {"ahead on screen: hidden", {0, 0, 10}, false, {}, {}},
        {"ahead, far right: right edge", {100, 0, 10}, true, {500, 480}, {1, 0}},
        {"ahead, far up: top edge", {0, 100, 10}, true, {270, 920}, {0, 1}},
        {"ahead, far down-left: the corner", {-100, -100, 10}, true, {40, 40}, {-0.6f, -0.8f}},
        {"behind and right: mirrored to the right edge", {5, 0, -10}, true, {500, 480}, {1, 0}},
        {"behind and above: mirrored to the top", {0, 5, -5}, true, {270, 920}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        goal->SetPosition(c.goal);
        Step();
        ASSERT_EQ(arrow->gameObject()->activeSelf(), c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(arrow->position().x, c.at.x, 1e-2f);
        EXPECT_NEAR(arrow->position().y, c.at.y, 1e-2f);
        // The (-0.6, -0.8) in the table only selects this branch and is not the expected
        // direction, which works out at about (-0.46, -0.89).
        if (c.pointing.x == -0.6f) {
            // Towards the corner from the centre: (40 − 270, 40 − 480), normalised.
            Vector2 d = Vector2(-230, -440).normalized();
            EXPECT_NEAR(ArrowDirection().x, d.x, 1e-4f);
            EXPECT_NEAR(ArrowDirection().y, d.y, 1e-4f);
        } else {
            EXPECT_NEAR(ArrowDirection().x, c.pointing.x, 1e-4f);
            EXPECT_NEAR(ArrowDirection().y, c.pointing.y, 1e-4f);
        }
    }
}

TEST_F(IndicatorTest, AGoalStraightBehindShowsTheArrowAtTheMirroredPoint) {
    MakeIndicator();
    goal->SetPosition({0, 0, -10});
    Step();
    ASSERT_TRUE(arrow->gameObject()->activeSelf()) << "behind the camera counts as off screen";
    // The goal projects onto the screen centre, well inside the edges, so only its depth can make
    // it count as off screen and clamping changes nothing. No direction is checked, since the
    // vector from the centre to this point has no length.
    EXPECT_NEAR(arrow->position().x, 270.0f, 1e-2f);
    EXPECT_NEAR(arrow->position().y, 480.0f, 1e-2f);
}

TEST_F(IndicatorTest, TheScreenEdgesCountAsOffScreen) {
    OffscreenIndicator* o = MakeIndicator();
    Step();
    // Goals one pixel inside and one pixel outside the left and bottom edges, at depth 10.
    struct Case {
        Vector2 screen;
        bool shown;
    } cases[] = {
        {{1, 480}, false}, {{-1, 480}, true},   {{270, 1}, false},
        {{270, -1}, true}, {{539, 480}, false}, {{541, 480}, true},
    };
    for (const Case& c : cases) {
        // Placing the goal by unprojecting a pixel at depth 10 makes the case independent of the
        // camera's field of view. The limit tested is the screen edge and not the padding: a goal
        // at x = 1 lies within the 40-pixel margin and still hides the arrow.
        goal->SetPosition(camera->ScreenToWorldPoint({c.screen.x, c.screen.y, 10}));
        Step();
        EXPECT_EQ(arrow->gameObject()->activeSelf(), c.shown) << c.screen.x << ", " << c.screen.y;
    }
    (void)o;
}

TEST_F(IndicatorTest, TheArrowHidesWithoutAGoalOrPlayerAndAfterTheLevelIsComplete) {
    OffscreenIndicator* o = MakeIndicator();
    goal->SetPosition({100, 0, 10});
    Step();
    ASSERT_TRUE(arrow->gameObject()->activeSelf());
    o->SetTarget(nullptr);
    Step();
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    o->SetTarget(goal);
    Step();
    ASSERT_TRUE(arrow->gameObject()->activeSelf());
    Object::Destroy(o->player.get()->gameObject()); // the vehicle is gone
    Step(2);
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    // Losing the player is not final: a new one brings the arrow back, with the goal still set
    // from before.
    o->SetPlayer(GameObject::Create("Truck")->transform());
    Step();
    ASSERT_TRUE(arrow->gameObject()->activeSelf());
    EventsManager::RaiseOnLevelComplete();
    // No frame runs between the event and this check, so the arrow has to be hidden by the event
    // handler itself. The goal is still off screen and the player still set, so the frames after
    // it would show the arrow again if completion were not remembered.
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    Step(3);
    EXPECT_FALSE(arrow->gameObject()->activeSelf()) << "stays hidden after completion";
}

TEST_F(IndicatorTest, ThePathsThirdPointFollowsTheWheelAndReturnsWhenItIsCentred) {
    GameObject* pathObject = GameObject::Create("Path");
    auto* spline = pathObject->AddComponent<SplinePath>();
    spline->space = SplineSpace::Local;
    spline->SetPoints(
        {SplinePoint({0, 0, 0}), SplinePoint({0, 0, 5}), SplinePoint({0, 0, 10}), SplinePoint({0, 0, 15})},
        SplineSpace::Local);
    auto* wheel = GameObject::Create("Wheel")->AddComponent<Tirrel_UISteeringWheelController>();
    wheel->steeringWheelResetPosSpeed = 0; // holds its angle
    GameObject* indicatorObject = GameObject::Create("PathIndicator");
    indicatorObject->transform()->SetEulerAngles({0, 90, 0}); // forward = +X
    auto* path = indicatorObject->AddComponent<PathIndicator>();
    path->spline = spline;
    path->joystick = wheel;
    path->minXClamp = -1.0f;
    path->maxXClamp = 2.0f;
    Step();
    EXPECT_EQ(path->startPos, Vector3(0, 0, 10));

    wheel->steeringWheelAngle = 135; // input 0.5
    Simulate(0.5f);
    // 0.5 × 3 m/s against the forward direction: about −0.75 in x after 0.5 s.
    float x = spline->GetPoint(2, SplineSpace::Local).position.x;
    EXPECT_NEAR(x, -0.5f * 3.0f * 0.5f, 0.05f);
    // Another second at 1.5 m/s would reach about -2.25, so it is minXClamp that stops the point
    // at -1.
    Simulate(1.0f);
    EXPECT_FLOAT_EQ(spline->GetPoint(2, SplineSpace::Local).position.x, -1.0f) << "clamped";
    wheel->steeringWheelAngle = -270; // input −1: back the other way, up to maxXClamp
    // The range from -1 to 2 is 3 m and takes one second at full input, so two seconds are enough
    // to end on the clamp.
    Simulate(2.0f);
    EXPECT_FLOAT_EQ(spline->GetPoint(2, SplineSpace::Local).position.x, 2.0f);
    wheel->steeringWheelAngle = 0;
    // Only two frames are given for the 2 m back, so the return is a jump to startPos and not a
    // movement at the steering speed.
    Step(2);
    EXPECT_EQ(spline->GetPoint(2, SplineSpace::Local).position, Vector3(0, 0, 10)) << "back at the start";
    EXPECT_EQ(spline->GetPoint(1, SplineSpace::Local).position, Vector3(0, 0, 5)) << "other points untouched";
}

TEST_F(IndicatorTest, APathIndicatorWithoutASplineLogsAndDoesNothing) {
    LogCapture log;
    auto* wheel = GameObject::Create("Wheel")->AddComponent<Tirrel_UISteeringWheelController>();
    auto* path = GameObject::Create("PathIndicator")->AddComponent<PathIndicator>();
    path->joystick = wheel;
    Step(3);
    EXPECT_TRUE(log.Contains("spline", LogType::Error));
    // One error over three frames: the missing spline is reported once, unlike the guide line's
    // warning, which repeats every frame.
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

class CarTextTest : public guidetest::GuidanceTest {
protected:
    void SetUp() override {
        GuidanceTest::SetUp();
        GameObject* vehicle = GameObject::Create("Car");
        trail = GameObject::Create("GuideLine", vehicle->transform());
        trail->AddComponent<VehicleDirectionalLine>();
        // Switched off before CarText is added and the first frame runs, so the search for the
        // trail has to include inactive children.
        trail->SetActive(false);
        bubble = GameObject::Create("Bubble", vehicle->transform())->transform();
        bubble->SetLocalScale(Vector3::zero());
        label = GameObject::Create("Label", bubble)->AddComponent<TextMeshLabel>();
        text = vehicle->AddComponent<CarText>();
        text->carText = bubble;
        text->scaleValue = 2.0f;
        Step();
    }
    GameObject* trail = nullptr;
    Transform* bubble = nullptr;
    TextMeshLabel* label = nullptr;
    CarText* text = nullptr;
};

TEST_F(CarTextTest, ATextPopsTheBubbleUpAndTheEmptyTextHidesTheGuideLine) {
    EXPECT_EQ(text->carTrail.get(), trail) << "found among the children, inactive too";
    EXPECT_EQ(text->timer, 1.0f);
    text->ToggleCarText("Reach the service station");
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_EQ(label->text, "Reach the service station");
    float peak = 0;
    // The overshoot is gone by the time the tween ends, so the largest scale is recorded frame by
    // frame. Eighteen frames also cover the whole tween, as the scale must then rest at exactly
    // scaleValue.
    for (int i = 0; i < 18; ++i) {
        Step();
        peak = std::max(peak, bubble->localScale().x);
    }
    EXPECT_GT(peak, 2.0f) << "out-back overshoots";
    EXPECT_FLOAT_EQ(bubble->localScale().x, 2.0f);
    text->ToggleCarText("");
    EXPECT_FALSE(trail->activeSelf());
    EXPECT_EQ(label->text, "Reach the service station") << "the empty text changes nothing else";
    EXPECT_FLOAT_EQ(bubble->localScale().x, 2.0f);
}

TEST_F(CarTextTest, TheBubbleShrinksOneSecondAfterTheNextTouch) {
    text->ToggleCarText("Park in the spot");
    Simulate(0.5f);
    Tap({100, 100});
    EXPECT_TRUE(text->startTimer);
    // The first half second let the bubble reach full size before the tap. From the tap on, 0.9 s
    // is still inside the one-second timer and 0.2 s more makes 1.1 s, past its end; the timer is
    // then back at 1 for the next text, and a further 0.4 s covers the shrinking.
    Simulate(0.9f);
    EXPECT_FLOAT_EQ(bubble->localScale().x, 2.0f) << "still shown before the second";
    Simulate(0.2f);
    EXPECT_FALSE(text->startTimer);
    EXPECT_EQ(text->timer, 1.0f);
    Simulate(0.4f);
    EXPECT_FLOAT_EQ(bubble->localScale().x, 0.0f);
    // A touch while the bubble is shrunk starts no timer.
    Tap({100, 100});
    EXPECT_FALSE(text->startTimer);
}

} // namespace
