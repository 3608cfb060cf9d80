// The follow camera's smoothing, the one-shot camera trigger, the virtual-camera switch and
// the dashboard depth by screen width.
#include "tests/support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/Register.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Register.h"
#include "engine/vcam/Register.h"
#include "engine/vcam/VirtualCamera.h"
#include "vehicles/cameras/CameraFollow.h"
#include "vehicles/cameras/CameraManager.h"
#include "vehicles/cameras/CameraTrigger.h"
#include "vehicles/cameras/CameraViewSetting.h"
#include "vehicles/cameras/Register.h"

using namespace engine;

namespace {

class CamerasTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        EngineTest::RegisterTypes();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterTweenTypes();
        RegisterVirtualCameraTypes();
        RegisterCameraTypes();
    }
    void InstallSubsystems(Engine& e) override {
        InstallTweens(e);
        RenderOptions o;
        o.headless = true;
        InstallRender(e, o);
    }
    CameraFollow* MakeFollow(Transform* car) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        auto* f = cam->AddComponent<CameraFollow>();
        f->carTransform = car;
        return f;
    }
};

TEST_F(CamerasTest, FollowMovesFourPercentAndTurnsTenPercentPerStepAt50Hz) {
    Transform* car = GameObject::Create("Car")->transform();
    CameraFollow* f = MakeFollow(car);
    f->transform()->SetPosition({0, 3, -6});
    Step(); // Start: the initial relation is captured 0.1 s later; until then it is zero
    EXPECT_EQ(f->absoluteInitCameraPosition, Vector3::zero());
    Simulate(0.15f);
    EXPECT_EQ(f->absoluteInitCameraPosition, f->initialCameraPosition - f->initialCarPosition);
    EXPECT_LT(f->absoluteInitCameraPosition.z, -4.0f); // the camera drifted towards the car meanwhile

    // Move the car away and step exactly one physics step at a time.
    car->SetPosition({0, 0, 10});
    engine->Step(0.02f);
    Vector3 before = f->transform()->position();
    Quaternion rotBefore = f->transform()->rotation();
    engine->Step(0.02f);
    Vector3 after = f->transform()->position();
    Vector3 target = car->position() + f->absoluteInitCameraPosition;
    // 2 per second × 0.02 s = 4 % of the remaining distance.
    EXPECT_NEAR((after - before).magnitude(), (target - before).magnitude() * 0.04f, 1e-3f);
    // 5 per second × 0.02 s = 10 % of the way towards looking at the car (lerp of quaternions).
    Quaternion look = Quaternion::LookRotation(car->position() - before);
    Quaternion expected = Quaternion::Lerp(rotBefore, look, 0.1f);
    EXPECT_GT(Quaternion::Dot(f->transform()->rotation(), expected), 0.99999f);
}

TEST_F(CamerasTest, InitialRelationIsCapturedOnRealTimeEvenWhenPaused) {
    Transform* car = GameObject::Create("Car")->transform();
    car->SetPosition({1, 0, 2});
    CameraFollow* f = MakeFollow(car);
    f->transform()->SetPosition({0, 3, -6});
    Time::SetTimeScale(0); // no physics steps, so the camera stays where it was put
    Step();
    Simulate(0.05f);
    EXPECT_EQ(f->absoluteInitCameraPosition, Vector3::zero()) << "not before 0.1 s";
    Simulate(0.1f);
    EXPECT_EQ(f->initialCameraPosition, Vector3(0, 3, -6));
    EXPECT_EQ(f->initialCarPosition, Vector3(1, 0, 2));
    EXPECT_EQ(f->absoluteInitCameraPosition, Vector3(-1, 3, -8));
    Time::SetTimeScale(1);
}

TEST_F(CamerasTest, RotateCameraEasesTheOffsetOutFromItsCurrentValue) {
    CameraFollow* f = MakeFollow(nullptr);
    f->_positionOffset = {0, 1, 0};
    f->RotateCamera({0, 3, 0});
    Step(9); // about half of the 0.3 s
    float done = (f->_positionOffset.y - 1.0f) / 2.0f;
    // Out-quad is about 3/4 of the way at half time (linear would be about 1/2).
    EXPECT_GT(done, 0.65f);
    EXPECT_LT(done, 0.8f);
    Simulate(0.3f);
    EXPECT_EQ(f->_positionOffset, Vector3(0, 3, 0));
}

TEST_F(CamerasTest, TriggerShiftsTheOffsetOnlyOnce) {
    Transform* car = GameObject::Create("Car")->transform();
    CameraFollow* f = MakeFollow(car);
    GameObject* player = GameObject::Create("Body");
    player->SetTag("Player");
    auto* col = player->AddComponent<BoxCollider>();
    GameObject* other = GameObject::Create("Other");
    auto* otherCol = other->AddComponent<BoxCollider>();
    auto* trigger = GameObject::Create("Zone")->AddComponent<CameraTrigger>();
    trigger->value = {0, 4, -8};

    trigger->OnTriggerEnter(otherCol); // not the player: nothing
    EXPECT_FALSE(trigger->isComplete);
    trigger->OnTriggerEnter(col);
    EXPECT_TRUE(trigger->isComplete);
    Simulate(0.4f); // the 0.3 s offset tween
    EXPECT_NEAR(f->_positionOffset.y, 4.0f, 1e-4f);
    f->_positionOffset = {1, 1, 1};
    trigger->OnTriggerEnter(col);
    Simulate(0.4f);
    EXPECT_EQ(f->_positionOffset, Vector3(1, 1, 1));
}

TEST_F(CamerasTest, ChangeCameraRaisesTheChosenOneEvenWhenUnlisted) {
    auto* mgr = GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    EXPECT_EQ(CameraManager::Instance.get(), mgr);
    auto* a = GameObject::Create("A")->AddComponent<VirtualCamera>();
    auto* b = GameObject::Create("B")->AddComponent<VirtualCamera>();
    auto* outsider = GameObject::Create("C")->AddComponent<VirtualCamera>();
    mgr->AddCamera(a);
    mgr->AddCamera(b);
    mgr->ChangeCamera(b);
    EXPECT_EQ(a->priority, 10);
    EXPECT_EQ(b->priority, 20);
    mgr->ChangeCamera(outsider);
    EXPECT_EQ(outsider->priority, 20);
    EXPECT_EQ(a->priority, 10);
    EXPECT_EQ(b->priority, 10);
    // A second manager does not take over.
    GameObject::Create("Second")->AddComponent<CameraManager>();
    EXPECT_EQ(CameraManager::Instance.get(), mgr);
}

TEST_F(CamerasTest, DashboardDepthFollowsTheScreenWidth) {
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    struct Row {
        float normalWidth;
        int width;
        float depth;
    } rows[] = {
        {1080, 1080, 5.75f},  // the reference width: nearest
        {1080, 1620, 6.375f}, // 50 % wider: halfway
        {1080, 540, 6.375f},  // 50 % narrower: halfway too
        {1080, 2160, 7.0f},   // 100 % wider: farthest
        {1080, 3240, 7.0f},   // more than 100 %: still farthest
        {0, 1080, 7.0f},      // no reference width: every screen is 100 % off
    };
    for (const Row& r : rows) {
        Screen::SetSize(r.width, 1920);
        GameObject* dash = GameObject::CreateSuspended("Dash");
        auto* v = dash->AddComponent<CameraViewSetting>();
        v->mainCamera = cam;
        v->normalWidth = r.normalWidth;
        dash->Resume();
        Step(); // Start adjusts the position
        EXPECT_FLOAT_EQ(v->viewportPosition.z, r.depth) << r.width;
        // The camera sits at the origin looking along +z: the view's centre at that depth.
        EXPECT_TRUE(dash->transform()->position() == Vector3(0, 0, r.depth)) << r.width;
        EXPECT_EQ(v->currentWidth, float(r.width));
    }
}

TEST_F(CamerasTest, ScreenValuesLogsTheScreenSize) {
    Screen::SetSize(1080, 1920);
    auto* v = GameObject::Create("Dash")->AddComponent<CameraViewSetting>();
    LogCapture log;
    v->ScreenValues();
    EXPECT_TRUE(log.Contains("Game View Width: 1080"));
    EXPECT_TRUE(log.Contains("Game View Height: 1920"));
}

} // namespace
