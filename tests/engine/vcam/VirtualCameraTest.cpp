// The brain's choice of virtual camera (priority, ties, disabling), the cut to the first
// camera, the smoothstep blend of position, rotation and lens, and leaving the camera alone.
#include "tests/support/EngineTest.h"

#include "engine/core/Register.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/Register.h"

#include <cmath>

using namespace engine;

namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-3f) {
    // Measures the straight-line distance between the points, so the tolerance covers all three
    // axes together and not each one.
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Each test starts with one object carrying both the Camera and the CameraBrain. The tests add
// virtual cameras, run frames and then read the pose and lens that arrive at the real camera.
class VirtualCameraTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        RegisterCoreTypes();
        RegisterVirtualCameraTypes();
    }
    void InstallSubsystems(Engine& e) override { InstallVirtualCameras(e); }

    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
    }

    // The component is added before its fields are set, so cameras become active in the order of
    // these calls, which decides ties. Set the fields before the next frame, or the brain may
    // choose by other values.
    VirtualCamera* MakeVcam(const std::string& name, int priority, Vector3 position, float fov = 60.0f) {
        auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        v->transform()->SetPosition(position);
        return v;
    }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, WithoutLiveVirtualCamerasTheCameraKeepsItsOwnPoseAndLens) {
    camera->transform()->SetPosition({1, 2, 3});
    camera->fieldOfView = 45.0f;
    // Priority 50 and a pose and lens unlike the camera's own would show up at once if a disabled
    // virtual camera were still considered.
    VirtualCamera* off = MakeVcam("Off", 50, {9, 9, 9}, 30.0f);
    off->SetEnabled(false);
    Step(5);
    EXPECT_TRUE(Near(camera->transform()->position(), {1, 2, 3}));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(brain->OutputCamera(), camera);
}

TEST_F(VirtualCameraTest, TheFirstCameraIsACutAndTheHighestPriorityWins) {
    MakeVcam("Low", 10, {0, 0, 0});
    VirtualCamera* high = MakeVcam("High", 20, {0, 5, -10}, 40.0f);
    // One frame is enough for the full pose and lens, because there is no earlier virtual camera
    // to blend from.
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(Near(camera->transform()->position(), {0, 5, -10}));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(VirtualCameraTest, TiesGoToTheLatestActivatedOrReprioritisedCamera) {
    VirtualCamera* a = MakeVcam("A", 10, {0, 0, 0});
    VirtualCamera* b = MakeVcam("B", 10, {1, 0, 0});
    Step();
    // Both have priority 10, and B was activated after A.
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    a->SetEnabled(false);
    a->SetEnabled(true);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a) << "re-enabled last";
    b->priority = 11;
    b->priority = 10; // changed and back within the frame: no change seen
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    b->priority = 12;
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    // This only draws level with B's 12; A wins because its priority changed last.
    a->priority = 12;
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

TEST_F(VirtualCameraTest, AChangeBlendsOverTwoSecondsWithSmoothstep) {
    VirtualCamera* a = MakeVcam("A", 10, {0, 0, 0}, 60.0f);
    VirtualCamera* b = MakeVcam("B", 5, {10, 0, 0}, 40.0f);
    b->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // Lets A take the camera by a cut first. Without this frame B would be the first camera and
    // there would be no blend to measure.
    Step();
    b->priority = 20; // the level's camera change
    Simulate(0.5f);
    // t = 0.25: 3t^2 - 2t^3 = 0.15625.
    EXPECT_TRUE(brain->IsBlending());
    // B lies 10 units along x, so the weight 0.15625 gives 1.5625. The lens moves by the same
    // weight, from 60 to 56.875.
    EXPECT_TRUE(Near(camera->transform()->position(), {1.5625f, 0, 0}, 0.01f));
    EXPECT_NEAR(camera->fieldOfView, 60.0f - 20.0f * 0.15625f, 0.01f);
    Simulate(0.5f);
    EXPECT_TRUE(Near(camera->transform()->position(), {5, 0, 0}, 0.01f)) << "halfway at 1 s";
    // At t = 0.5 smoothstep gives 0.75 - 0.25 = 0.5, so the rotation is at 45 of its 90 degrees.
    EXPECT_NEAR(Quaternion::Angle(camera->transform()->rotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.1f);
    // Completes the two seconds; from here the camera must match B with no blend left over.
    Simulate(1.0f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(Near(camera->transform()->position(), {10, 0, 0}));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    (void)a;
}

TEST_F(VirtualCameraTest, DisablingTheDrivingCameraBlendsToTheNextAndTheLastOneLeavesTheCamera) {
    VirtualCamera* a = MakeVcam("A", 10, {0, 0, 0});
    VirtualCamera* b = MakeVcam("B", 20, {0, 0, 10});
    Step();
    b->gameObject()->SetActive(false);
    // Half of the two-second blend: z goes from B's 10 towards A's 0 and stands at 5.
    Simulate(1.0f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_TRUE(Near(camera->transform()->position(), {0, 0, 5}, 0.02f)) << "from where b left the camera";
    // Brings the total to 2.1 s, a little past the end of the blend.
    Simulate(1.1f);
    EXPECT_TRUE(Near(camera->transform()->position(), {0, 0, 0}));

    Object::Destroy(a->gameObject());
    Step(2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    camera->transform()->SetPosition({7, 7, 7}); // the camera's own follow code moves it again
    // With A destroyed and B inactive, several frames must pass without the brain writing over the
    // position set by hand.
    Step(3);
    EXPECT_TRUE(Near(camera->transform()->position(), {7, 7, 7}));
    b->gameObject()->SetActive(true);
    Step();
    EXPECT_TRUE(Near(camera->transform()->position(), {0, 0, 10})) << "first camera after none: a cut";
}

TEST_F(VirtualCameraTest, FollowAndLookAtTargetsPlaceTheVirtualCamera) {
    Transform* car = GameObject::Create("Car")->transform();
    car->SetPosition({5, 0, 5});
    VirtualCamera* chase = MakeVcam("Chase", 10, {});
    chase->follow = Ref<Transform>(car);
    // Added to the car's position: (5, 0, 5) + (0, 3, -6) = (5, 3, -1). The car is never rotated
    // here, so the test does not tell a world offset from one in the car's own axes.
    chase->followOffset = {0, 3, -6};
    chase->lookAt = Ref<Transform>(car);
    Step();
    EXPECT_TRUE(Near(camera->transform()->position(), {5, 3, -1}));
    car->SetPosition({5, 0, 15});
    // A single frame after the 10-unit jump is enough, so following has no lag.
    Step();
    EXPECT_TRUE(Near(camera->transform()->position(), {5, 3, 9}));
    // The offset reversed is (0, -3, 6), so the expected view is about (0, -0.447, 0.894), tilted
    // down at the car.
    Vector3 toCar = (car->position() - camera->transform()->position()).normalized();
    EXPECT_TRUE(Near(camera->transform()->forward(), toCar, 1e-4f));
    EXPECT_TRUE(Near(chase->transform()->position(), {5, 3, 9}))
        << "the virtual camera's own transform follows";
}

TEST_F(VirtualCameraTest, BlendsStandStillAtTimeScaleZeroUnlessUnscaled) {
    MakeVcam("A", 10, {0, 0, 0});
    VirtualCamera* b = MakeVcam("B", 5, {10, 0, 0});
    Step();
    b->priority = 20;
    // Set before any frame sees the new priority, so the blend to B starts with scaled time
    // already stopped.
    Time::SetTimeScale(0.0f);
    Simulate(1.0f);
    EXPECT_TRUE(Near(camera->transform()->position(), {0, 0, 0}));
    // Switched on in the middle of the blend. The second spent at scale 0 is not made up: one more
    // second gives t = 0.5 and x = 5, where counting both would give 10.
    brain->ignoreTimeScale = true;
    Simulate(1.0f);
    EXPECT_TRUE(Near(camera->transform()->position(), {5, 0, 0}, 0.02f));
}

} // namespace
