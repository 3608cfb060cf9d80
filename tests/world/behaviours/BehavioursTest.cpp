// The small scene behaviours (pinning, facing the camera) and the level-building tools
// (folding negative scales into box colliders, recording and restoring placed objects).
#include "tests/engine/physics/PhysicsTest.h"

#include "world/behaviours/Billboard.h"
#include "world/behaviours/ColliderSetter.h"
#include "world/behaviours/GetNamesOfObjects.h"
#include "world/behaviours/LockRotation.h"
#include "world/behaviours/LookAtCamera.h"
#include "world/behaviours/Register.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

// Checks small scene components by changing transforms, running a frame and reading the poses
// back, and checks the level-building tools by calling them directly. The frame matters for the
// pinning and camera-facing components, which act as the scene runs, while the tools do their work
// inside the call. Warnings are part of the tools' behaviour and are counted through a log
// capture. The fixture adds the render and behaviour types to the physics ones, and its helpers
// place a main camera and compare vectors.
class BehavioursTest : public testsupport::PhysicsTest {
protected:
    void RegisterTypes() override {
        PhysicsTest::RegisterTypes();
        RegisterRenderTypes();
        RegisterBehaviourTypes();
    }
    /// The main camera at a position, looking along +z turned by yaw degrees.
    Camera* MakeCamera(Vector3 at, float yaw = 0) {
        GameObject* go = GameObject::Create("Main Camera");
        // The tag is what makes this the main camera; the components under test are never handed a
        // camera.
        go->SetTag("MainCamera");
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles({0, yaw, 0});
        return go->AddComponent<Camera>();
    }
    static void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what) {
        // Compares the distance between the two points with the tolerance, not each coordinate by
        // itself, and prints the actual value on failure.
        EXPECT_LT(Vector3::Distance(a, b), tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
    }
};

TEST_F(BehavioursTest, LockRotationPinsTheLocalPoseOnceSetButTheParentStillCarriesIt) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* go = GameObject::Create("Pinned", parent->transform());
    go->transform()->SetLocalPosition({1, 2, 3});
    go->transform()->SetLocalEulerAngles({0, 30, 0});
    auto* lock = go->AddComponent<LockRotation>();
    Step();
    go->transform()->SetLocalPosition({5, 5, 5});
    Step();
    ExpectNear(go->transform()->localPosition(), {5, 5, 5}, 1e-4f, "nothing happens before SetStartPos");
    // Puts the first pose back before SetStartPos, because the pose at the moment of that call is
    // the one that gets pinned.
    go->transform()->SetLocalPosition({1, 2, 3});
    lock->SetStartPos();
    go->transform()->SetLocalPosition({9, 9, 9});
    go->transform()->SetLocalEulerAngles({10, 80, 0});
    // Moves the parent as well, to show that the pin is local: 100 from the parent plus the pinned
    // 1 gives x = 101.
    parent->transform()->SetPosition({100, 0, 0});
    Step();
    ExpectNear(go->transform()->localPosition(), {1, 2, 3}, 1e-4f, "pinned");
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 30.0f, 0.01f);
    ExpectNear(go->transform()->position(), {101, 2, 3}, 1e-3f, "carried by its parent");
}

TEST_F(BehavioursTest, BillboardFacesAlongTheViewWhileLookAtCameraFacesTheCamera) {
    Camera* cam = MakeCamera({0, 0, 0});
    // Near the screen's right edge the two differ: the billboard stands parallel to the screen.
    GameObject* sign = GameObject::Create("Sign");
    // About 39 degrees off the camera's axis, where the two components clearly disagree: the
    // billboard's forward is (0, 0, 1), the other's about (-0.62, 0, -0.78). Straight ahead they
    // would simply be opposite.
    sign->transform()->SetPosition({8, 0, 10});
    sign->AddComponent<Billboard>();
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetPosition({8, 0, 10});
    head->AddComponent<LookAtCamera>();
    Step();
    ExpectNear(sign->transform()->forward(), cam->transform()->forward(), 1e-4f, "billboard");
    ExpectNear(head->transform()->forward(), (cam->transform()->position() - Vector3(8, 0, 10)).normalized(),
               1e-4f, "look-at");
    // The billboard follows a turning camera.
    cam->transform()->SetEulerAngles({0, 40, 0});
    Step();
    ExpectNear(sign->transform()->forward(), cam->transform()->forward(), 1e-4f, "after the turn");
}

TEST_F(BehavioursTest, ABillboardWithoutACameraSkipsTheFrame) {
    GameObject* sign = GameObject::Create("Sign");
    // A yaw other than 0, so that a rotation reset for lack of a camera would be noticed.
    sign->transform()->SetEulerAngles({0, 77, 0});
    sign->AddComponent<Billboard>();
    Step(2);
    EXPECT_NEAR(sign->transform()->eulerAngles().y, 77.0f, 0.01f);
}

TEST_F(BehavioursTest, SetColliderFoldsNegativeScalesIntoTheBox) {
    struct Case {
        Vector3 scale, size, center;
        Vector3 wantScale, wantSize, wantCenter;
    };
    // One negative axis is enough for the whole box to be folded: size is multiplied by the
    // absolute scale, centre by the signed scale, and the scale loses its signs. In the last row,
    // size (1, 2, 2) with scale (-2, 1, -0.5) becomes (2, 2, 1), and centre (1, 1, 1) becomes (-2,
    // 1, -0.5). The middle row would get size (4, 1, 12) if it were folded too.
    const Case cases[] = {
        // mirrored in x
        {{-1, 1, 1}, {2, 1, 4}, {0.5f, 0, 0}, {1, 1, 1}, {2, 1, 4}, {-0.5f, 0, 0}},
        // no negative scale: untouched, whatever its size
        {{2, 1, 3}, {2, 1, 4}, {0.5f, 0, 0}, {2, 1, 3}, {2, 1, 4}, {0.5f, 0, 0}},
        // two axes mirrored and scaled
        {{-2, 1, -0.5f}, {1, 2, 2}, {1, 1, 1}, {2, 1, 0.5f}, {2, 2, 1}, {-2, 1, -0.5f}},
    };
    GameObject* tool = GameObject::Create("Tool");
    auto* setter = tool->AddComponent<ColliderSetter>();
    std::vector<BoxCollider*> boxes;
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetLocalScale(c.scale);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = c.size;
        box->center = c.center;
        boxes.push_back(box);
        setter->boxColliders.emplace_back(box);
    }
    setter->SetCollider();
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(boxes[i]->transform()->localScale(), cases[i].wantScale, 1e-5f, "scale");
        ExpectNear(boxes[i]->size, cases[i].wantSize, 1e-5f, "size");
        ExpectNear(boxes[i]->center, cases[i].wantCenter, 1e-5f, "centre");
    }
}

TEST_F(BehavioursTest, GetDataRecordsTheChildrenAndSetDataPutsBackOnlyThoseWhoseNameMatches) {
    GameObject* env = GameObject::Create("Env");
    const char* names[] = {"House", "Tree", "Lamp"};
    for (int i = 0; i < 3; ++i) {
        GameObject* c = GameObject::Create(names[i], env->transform());
        // Each child gets its own pose, x = 0, 1, 2 and yaw 0, 10, 20, so that mixed-up entries
        // would show.
        c->transform()->SetPosition({float(i), 0, 0});
        c->transform()->SetEulerAngles({0, 10.0f * float(i), 0});
    }
    auto* tool = GameObject::Create("Tool")->AddComponent<GetNamesOfObjects>();
    tool->env = Ref<Transform>(env->transform());
    tool->GetData();
    ASSERT_EQ(tool->data.size(), 3u);
    EXPECT_EQ(tool->data[1].name, "Tree");
    ExpectNear(tool->data[2].position, {2, 0, 0}, 1e-5f, "recorded position");
    tool->GetData();
    EXPECT_EQ(tool->data.size(), 6u) << "not cleared first";
    // Drops the second recording, so that entry i belongs to child i again. SetData and SetName
    // pair the two by index.
    tool->data.resize(3);

    // Move everything away and rename the tree: SetData restores the other two only.
    for (int i = 0; i < 3; ++i)
        env->transform()->GetChild(i)->SetPosition({50, 50, 50});
    // Entry 1 still says Tree, so the child at that index no longer matches and must keep its
    // position.
    env->transform()->GetChild(1)->gameObject()->SetName("Bush");
    // Created just before the call, so that the count covers only what SetData logs.
    LogCapture log;
    tool->SetData();
    ExpectNear(env->transform()->GetChild(0)->position(), {0, 0, 0}, 1e-5f, "House back");
    ExpectNear(env->transform()->GetChild(1)->position(), {50, 50, 50}, 1e-5f, "Bush left alone");
    ExpectNear(env->transform()->GetChild(2)->position(), {2, 0, 0}, 1e-5f, "Lamp back");
    EXPECT_NEAR(env->transform()->GetChild(2)->eulerAngles().y, 20.0f, 0.01f);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    // The text is the child's present name, the fixed words with no space before them, and the
    // index.
    EXPECT_TRUE(log.Contains("Bushis not same _ 1"));

    // SetName works the other way round: it does not compare names but writes the recorded one
    // onto the child at the same index.
    tool->SetName();
    EXPECT_EQ(env->transform()->GetChild(1)->gameObject()->name(), "Tree");
}

TEST_F(BehavioursTest, MoreEntriesThanChildrenWarnsAndStopsAtTheLastChild) {
    GameObject* env = GameObject::Create("Env");
    GameObject::Create("A", env->transform());
    auto* tool = GameObject::Create("Tool")->AddComponent<GetNamesOfObjects>();
    tool->env = Ref<Transform>(env->transform());
    // The first entry matches the only child by name and is applied. The second has no child at
    // its index, so both tools must warn and stop there without creating one.
    tool->data = {Data("A", {1, 2, 3}, Quaternion::identity()), Data("B", {4, 5, 6}, Quaternion::identity())};
    LogCapture log;
    tool->SetData();
    tool->SetName();
    ExpectNear(env->transform()->GetChild(0)->position(), {1, 2, 3}, 1e-5f, "the child there is placed");
    EXPECT_EQ(env->transform()->childCount(), 1);
    EXPECT_EQ(log.Count(LogType::Warning), 2) << "one warning from each tool run";
}

} // namespace
