// The gear button and what listens to it (the lamps, the lever, the reverse hint), the Steer
// model, the dashboard buttons and touch-area placement, and the vehicle change.
#include "tests/vehicles/dashboard/DashboardTest.h"

#include "vehicles/cameras/CameraFollow.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/dashboard/ChangeVehicle.h"
#include "vehicles/dashboard/DashButton.h"
#include "vehicles/dashboard/Dashboard.h"
#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/GearIndication.h"
#include "vehicles/dashboard/Joy.h"
#include "vehicles/dashboard/Steer.h"

#include "game/levels/LevelManager.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/vcam/VirtualCamera.h"

using namespace engine;
using dashtest::BoolRecorder;

namespace {

// Exercises the dashboard pieces on small scenes built by hand: a tap or a direct call goes in,
// and colours, angles, positions and active flags are read back after simulated frames. MakeGear
// is called by the tests that need the gear scene, since the lever's axis is chosen there. The
// parts are linked partly by references set in the test and partly by the InGameEventsManager
// events. Where a component acts on being enabled, its object stays inactive until its fields are
// filled.
const Color kGreen(0, 1, 0, 1), kRed(1, 0, 0, 1), kWhite(1, 1, 1, 1);

class GearTest : public dashtest::DashboardTest {
protected:
    /// The gear button (an image with a button) at the screen point, its lever model, the
    /// lamps and a dashboard with a reverse hint.
    void MakeGear(SteeringDirection direction = SteeringDirection::XAxis) {
        Image* image = MakeImage("GearButton", canvas->transform(), {300, -600}, {160, 160});
        image->gameObject()->AddComponent<Button>();
        gear = image->gameObject()->AddComponent<GearController>();
        lever = GameObject::Create("Lever")->transform();
        // 10 is the lever's angle in forward and -30 its angle in reverse, which reads back as
        // 330.
        gear->SetDashboardLever(direction, lever, 10.0f, -30.0f);
        // The button's canvas offset (300, -600) at scale 0.5, added to the screen centre: (420,
        // 180).
        buttonPoint = {270 + 150, 480 - 300};

        auto* lamps = GameObject::Create("Lamps");
        GameObject* d = GameObject::Create("D", lamps->transform());
        GameObject* r = GameObject::Create("R", lamps->transform());
        d->AddComponent<SpriteRenderer>();
        // A grey that is neither the lit red nor the unlit white, so a test can tell whether the
        // lamp has been coloured yet.
        r->AddComponent<SpriteRenderer>()->color = Color(0.3f, 0.3f, 0.3f, 1);
        // Starts hidden so that a test can see the indication switch it on.
        r->SetActive(false);
        indication = lamps->AddComponent<GearIndication>();
        indication->d = d;
        indication->r = r;

        hint = GameObject::Create("ReverseHint");
        dashboard = GameObject::Create("Dashboard")->AddComponent<Dashboard>();
        dashboard->reverseOnboarding = hint;
        // Hidden until the boundary event shows it.
        hint->SetActive(false);
    }
    Color D() const { return indication->d->GetComponent<SpriteRenderer>()->color; }
    Color R() const { return indication->r->GetComponent<SpriteRenderer>()->color; }

    GearController* gear = nullptr;
    GearIndication* indication = nullptr;
    Dashboard* dashboard = nullptr;
    Transform* lever = nullptr;
    GameObject* hint = nullptr;
    Vector2 buttonPoint;
};

// The first step and 0.1 seconds make about 0.12, short of the delay; another 0.1 brings it to
// about 0.22, past it. D is already green before the event comes, while R turns from grey to white
// only with it.
TEST_F(GearTest, TheLampsLearnTheInitialGearAfterPointFifteenSecondsOfRealTime) {
    MakeGear();
    BoolRecorder rec;
    InGameEventsManager::GearIndication += EventCallback<bool>(&rec, "rec", [&rec](bool v) { rec.On(v); });
    Time::SetTimeScale(0); // paused: the call still comes
    Step();
    EXPECT_TRUE(indication->r->activeSelf()) << "both lamps on at start";
    EXPECT_EQ(D(), kGreen);
    Simulate(0.1f);
    EXPECT_TRUE(rec.values.empty());
    Simulate(0.1f);
    EXPECT_EQ(rec.values, std::vector<bool>{true});
    EXPECT_EQ(D(), kGreen);
    EXPECT_EQ(R(), kWhite);
}

TEST_F(GearTest, EachClickFlipsTheGearLampsLeverAndHidesTheReverseHint) {
    MakeGear();
    int leaves = 0;
    InGameEventsManager::OnBoundryLeave += EventCallback<>(&leaves, "leave", [&leaves] { ++leaves; });
    // Lets the delayed first indication pass, so that the lamp colours checked below come from the
    // taps.
    Simulate(0.3f);
    ASSERT_TRUE(gear->Forward());
    // Raised by hand in place of a vehicle reaching the boundary.
    InGameEventsManager::OnBoundryDetect();
    ASSERT_TRUE(hint->activeSelf()) << "the boundary shows the hint";

    Tap(buttonPoint);
    EXPECT_FALSE(gear->Forward());
    EXPECT_EQ(R(), kRed);
    EXPECT_EQ(D(), kWhite);
    EXPECT_FALSE(hint->activeSelf());
    // The leave event comes with each gear change, into reverse here and back to forward below,
    // hence 2 at the end.
    EXPECT_EQ(leaves, 1);
    // Longer than the lever's quarter second, so the turn has ended.
    Simulate(0.3f);
    EXPECT_NEAR(lever->localEulerAngles().x, 330.0f, 1e-2f) << "endValue -30";

    Tap(buttonPoint);
    EXPECT_TRUE(gear->Forward());
    EXPECT_EQ(D(), kGreen);
    EXPECT_EQ(R(), kWhite);
    EXPECT_EQ(leaves, 2);
    Simulate(0.3f);
    EXPECT_NEAR(lever->localEulerAngles().x, 10.0f, 1e-2f) << "startValue";
}

TEST_F(GearTest, TheLeverTurnsOverAQuarterSecondAboutXOrZOnly) {
    struct Case {
        SteeringDirection direction;
        Vector3 reverse; // local Euler angles once in reverse
    } cases[] = {
        {SteeringDirection::XAxis, {330, 0, 0}},
        {SteeringDirection::ZAxis, {0, 0, 330}},
        {SteeringDirection::YAxis, {0, 0, 0}},
        {SteeringDirection::XInverse, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.direction));
        MakeGear(c.direction);
        // Called directly, without a tap; a new gear is in forward, so this goes to reverse.
        gear->ChangeGear();
        Simulate(0.1f);
        // The Y and inverse directions leave the lever at 0, so they have no midway state to
        // check.
        if (c.reverse != Vector3::zero()) {
            Vector3 e = lever->localEulerAngles();
            // DeltaAngle makes the angle signed first, so 348 counts as 12 degrees moved and not
            // 348. The wide bounds of 1 and 29 hold without fixing the exact angle at this moment.
            float moved = Mathf::Abs(Mathf::DeltaAngle(0, e.x)) + Mathf::Abs(Mathf::DeltaAngle(0, e.z));
            EXPECT_GT(moved, 1.0f) << "under way";
            EXPECT_LT(moved, 29.0f) << "not there yet";
        }
        // 0.3 seconds in all, past the 0.25 the turn takes.
        Simulate(0.2f);
        Vector3 e = lever->localEulerAngles();
        EXPECT_NEAR(e.x, c.reverse.x, 1e-2f);
        EXPECT_NEAR(e.y, c.reverse.y, 1e-2f);
        EXPECT_NEAR(e.z, c.reverse.z, 1e-2f);
        // Removes this case's button at once, before the next MakeGear puts another in the same
        // place.
        Object::DestroyImmediate(gear->gameObject());
    }
}

TEST_F(GearTest, SteerRisesWhileTheWheelIsHeld) {
    // The wheel is needed only to be pressed; Steer is given no reference to it.
    MakeWheel();
    Transform* steer = GameObject::Create("SteerModel")->transform();
    // A start height other than 0 shows that the rise is relative: from 2 up to 3 and back.
    steer->SetLocalPosition({0, 2, 0});
    steer->gameObject()->AddComponent<Steer>();
    Step();
    Down(centre + Vector2(0, 40)); // the rise starts in this frame
    // The press frame and these three make 4 of the 9 frames in 0.15 seconds, so the height is 2 +
    // 4/9, about 2.444.
    Step(3);
    EXPECT_NEAR(steer->localPosition().y, 2.0f + 4.0f / 60.0f / 0.15f, 1e-3f) << "linear: 4 frames of 9";
    Simulate(0.15f);
    EXPECT_FLOAT_EQ(steer->localPosition().y, 3.0f);
    Up(centre + Vector2(0, 40));
    Simulate(0.2f);
    EXPECT_FLOAT_EQ(steer->localPosition().y, 2.0f);
}

TEST_F(GearTest, ADashButtonSitsOverItsModelAndReplaysThePressAnimation) {
    GameObject* model = GameObject::Create("HornModel");
    model->transform()->SetPosition({0.5f, -1, 4});
    // Keeps the animation from waking before its fields are set.
    model->SetActive(false);
    auto* press = model->AddComponent<TweenAnimation>();
    press->animationType = TweenAnimationType::LocalMove;
    press->endValue = {0, -0.2f, 0};
    press->isRelative = true;
    press->duration = 0.1f;
    press->autoPlay = false;
    // The finished tween has to be kept, or the second tap would have nothing to replay.
    press->autoKill = false;
    model->SetActive(true);

    Image* area = MakeImage("Horn", canvas->transform(), {0, 0}, {120, 120});
    area->gameObject()->AddComponent<Button>();
    auto* b = area->gameObject()->AddComponent<DashButton>();
    b->_button = model->transform();
    b->_camera = camera;
    Step();
    Vector3 screen = camera->WorldToScreenPoint(model->transform()->position());
    EXPECT_NEAR(area->rectTransform()->position().x, screen.x, 1e-3f);
    EXPECT_NEAR(area->rectTransform()->position().y, screen.y, 1e-3f);
    // Fully transparent, yet the taps below still reach it.
    EXPECT_EQ(area->color.a, 0.0f);
    EXPECT_FLOAT_EQ(b->yPos, -1.0f);

    Tap({screen.x, screen.y});
    Simulate(0.15f);
    EXPECT_NEAR(model->transform()->position().y, -1.2f, 1e-4f) << "pressed once";
    Tap({screen.x, screen.y});
    Simulate(0.15f);
    // A relative move of -0.2 that began where the first one ended would reach -1.4; starting
    // again from -1 gives -1.2.
    EXPECT_NEAR(model->transform()->position().y, -1.2f, 1e-4f) << "replayed from its start";
}

TEST_F(GearTest, JoyPlacesItsAreaAPointOneSecondAfterEachEnableInRealTime) {
    RectTransform* area = MakeRect("Area", canvas->transform(), {0, 0}, {100, 100});
    GameObject* model = GameObject::Create("LeverModel");
    model->transform()->SetPosition({-1, -1, 5});
    // Inactive until the area and camera are assigned, so that the delay begins at the SetActive
    // below.
    model->SetActive(false);
    auto* joy = model->AddComponent<Joy>();
    joy->ui = area;
    joy->camera = camera;
    Time::SetTimeScale(0);
    model->SetActive(true);
    Simulate(0.05f);
    // 0.05 seconds is under the 0.1 delay, so the area is still at the canvas centre; the next 0.1
    // passes it although the time scale is 0.
    EXPECT_EQ(area->position().x, 270.0f) << "not yet";
    Simulate(0.1f);
    Vector3 screen = camera->WorldToScreenPoint(model->transform()->position());
    EXPECT_NEAR(area->position().x, screen.x, 1e-3f);
    EXPECT_NEAR(area->position().y, screen.y, 1e-3f);
    // Moved away and enabled again: placed again.
    model->transform()->SetPosition({1, -1, 5});
    // Switching the model off and on starts the delay anew.
    model->SetActive(false);
    model->SetActive(true);
    Simulate(0.15f);
    // Only x is compared because the model moved only sideways.
    EXPECT_NEAR(area->position().x, camera->WorldToScreenPoint(model->transform()->position()).x, 1e-3f);
}

TEST_F(GearTest, AVehicleChangeHandsTheLevelCameraAndDashboardToTheNewVehicle) {
    auto* follow = camera->gameObject()->AddComponent<CameraFollow>();
    auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // One level, to receive the new end point.
    levels->levels.resize(1);
    // Three entries, so that entry 2 exists and the other two can be seen switched off.
    for (int i = 0; i < 3; ++i) {
        DashBoards entry;
        entry.dashboard = GameObject::Create("Dash" + std::to_string(i));
        levels->dashBoards.push_back(entry);
    }
    // ChangeVehicle gets no reference to the level manager here, so the shared instance must be
    // this one.
    ASSERT_EQ(LevelManager::Instance(), levels);
    Transform* goal = GameObject::Create("NewGoal")->transform();
    auto* vcam = GameObject::Create("TruckCam")->AddComponent<VirtualCamera>();

    GameObject* truck = GameObject::Create("Truck");
    truck->SetActive(false);
    auto* car = truck->AddComponent<CorvaneCarController>();
    auto* change = truck->AddComponent<ChangeVehicle>();
    change->endPoint = goal;
    change->virtualCamera = vcam;
    change->cameraOffset = {0, 4, -9};
    // No frame is run after this: the whole handover has to happen while the truck is being
    // activated.
    truck->SetActive(true); // the level switches the player over

    EXPECT_EQ(follow->carTransform.get(), truck->transform());
    EXPECT_EQ(follow->_positionOffset, Vector3(0, 4, -9));
    EXPECT_EQ(levels->currentCarController.get(), car);
    EXPECT_EQ(levels->levels[0].endPoint.get(), goal);
    EXPECT_EQ(vcam->priority, 20);
    EXPECT_FALSE(levels->dashBoards[0].dashboard->activeSelf());
    EXPECT_FALSE(levels->dashBoards[1].dashboard->activeSelf());
    EXPECT_TRUE(levels->dashBoards[2].dashboard->activeSelf()) << "the car's dashboard, entry 2";
}

} // namespace
