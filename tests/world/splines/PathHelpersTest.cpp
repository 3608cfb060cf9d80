// The surface walker settling on the ground and keeping off walls, and the guide path moved
// back by the gear lever.
#include "tests/engine/physics/PhysicsTest.h"

#include "game/events/InGameEventsManager.h"
#include "world/splines/Register.h"
#include "world/splines/SurfaceWalker.h"
#include "world/splines/UpdateSplinePoint.h"

using namespace engine;

namespace {

class PathHelpersTest : public testsupport::PhysicsTest {
protected:
    void RegisterTypes() override {
        PhysicsTest::RegisterTypes();
        RegisterSplineHelperTypes();
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        InGameEventsManager::ClearAll();
    }
    SurfaceWalker* MakeWalker(Vector3 at, Vector3 euler = Vector3::zero()) {
        GameObject* go = GameObject::Create("Walker");
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles(euler);
        auto* w = go->AddComponent<SurfaceWalker>();
        w->groundLayer = LayerMask(1 << 0);
        return w;
    }
};

TEST_F(PathHelpersTest, AWalkerSettlesOnTheGroundAlignedWithItsNormalInOneStep) {
    AddGround();
    // Flat ground: 0.5 above settles at 0.1, upright; a tilted walker's turn carries its up onto
    // the normal, and that turn is the whole new rotation.
    SurfaceWalker* flat = MakeWalker({0, 0.5f, 0}, {0, 30, 0});
    SurfaceWalker* tilted = MakeWalker({5, 0.5f, 0}, {20, 0, 0});
    Quaternion expected = Quaternion::FromToRotation(tilted->transform()->up(), Vector3::up());
    FixedSteps(1);
    EXPECT_NEAR(flat->transform()->position().y, 0.1f, 1e-4f);
    EXPECT_NEAR(flat->transform()->position().x, 0.0f, 1e-5f);
    EXPECT_LT(Quaternion::Angle(flat->transform()->rotation(), Quaternion::identity()), 0.01f)
        << "the heading is not kept: the alignment replaces the rotation";
    EXPECT_NEAR(tilted->transform()->position().y, 0.1f, 1e-4f);
    EXPECT_LT(Quaternion::Angle(tilted->transform()->rotation(), expected), 0.01f);
    // Out of reach (the ray is 1 m long) nothing happens.
    SurfaceWalker* high = MakeWalker({10, 3, 0});
    FixedSteps(1);
    EXPECT_NEAR(high->transform()->position().y, 3.0f, 1e-5f);
}

TEST_F(PathHelpersTest, WithoutGroundTheSideRaysKeepTheWalkerOffWallsAlongWorldX) {
    // A wall whose face is at x = -0.2 and one whose face is at x = 0.2; no ground.
    auto wall = [&](float faceX, float side) {
        GameObject* go = GameObject::Create("Wall");
        go->transform()->SetPosition({faceX + side * 0.5f, 0, 0});
        go->AddComponent<BoxCollider>()->size = {1, 10, 10};
    };
    wall(-0.2f, -1);
    SurfaceWalker* w = MakeWalker({0, 0, 0});
    FixedSteps(1);
    EXPECT_NEAR(w->transform()->position().x, -0.1f, 1e-4f) << "left wall: x = hit + offset";
    GameObject::DestroyImmediate(GameObject::Find("Wall"));
    wall(0.2f, 1);
    SurfaceWalker* r = MakeWalker({0, 0, 20});
    r->transform()->SetPosition({0, 0, 0});
    GameObject::DestroyImmediate(w->gameObject());
    FixedSteps(1);
    EXPECT_NEAR(r->transform()->position().x, 0.1f, 1e-4f) << "right wall: x = hit - offset";
}

TEST_F(PathHelpersTest, ReverseMovesThePathBackFiveMetresAtATimeAndForwardReturnsIt) {
    GameObject* parent = GameObject::Create("Car");
    Transform* path = GameObject::Create("Path", parent->transform())->transform();
    auto* shifter = parent->AddComponent<UpdateSplinePoint>();
    shifter->spline = Ref<Transform>(path);
    std::vector<float> zs;
    for (bool forward : {false, false, true}) {
        InGameEventsManager::GearIndication(forward);
        zs.push_back(path->localPosition().z);
    }
    EXPECT_EQ(zs, (std::vector<float>{-5.0f, -10.0f, 0.0f}));
    // Disabled, it no longer listens.
    shifter->SetEnabled(false);
    InGameEventsManager::GearIndication(false);
    EXPECT_EQ(path->localPosition().z, 0.0f);
}

} // namespace
