// Rigid bodies: gravity, drag, force modes, resting contact and the Transform sync.
#include "tests/engine/physics/PhysicsTest.h"

#include <functional>

using namespace engine;

namespace {

using RigidbodyTest = testsupport::PhysicsTest;

TEST_F(RigidbodyTest, FallsWithGravityAndRestsOnTheGround) {
    AddGround();
    Rigidbody* rb = AddBox({0, 50, 0});
    FixedSteps(50); // 1 s
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(rb->transform()->position().y, 50.0f - 0.5f * 9.81f, 0.15f);

    rb->transform()->SetPosition({0, 1, 0}); // a teleport by code
    rb->SetVelocity(Vector3::zero());
    FixedSteps(150);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.02f) << "sits on the ground, does not sink";
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.01f);
    EXPECT_NEAR(rb->transform()->position().x, 0.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAtTheNextStep) {
    Physics::SetGravity(Vector3::zero());
    struct Case {
        ForceMode mode;
        float expected; // Δv after one 0.02 s step for 10 units on a 2 kg body
    } cases[] = {
        {ForceMode::Force, 10 * 0.02f / 2},
        {ForceMode::Acceleration, 10 * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = AddBox({0, 0, 0}, Vector3::one(), 2.0f);
        FixedSteps(1);
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->velocity().x, 0.0f) << "nothing before the step";
        FixedSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << int(c.mode);
        FixedSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "applied once";
        Object::DestroyImmediate(rb->gameObject());
    }
    // A kinematic body ignores forces.
    Rigidbody* k = AddBox({5, 0, 0}, Vector3::one(), 1.0f, true);
    k->AddForce({10, 0, 0}, ForceMode::VelocityChange);
    FixedSteps(2);
    EXPECT_EQ(k->transform()->position().x, 5.0f);
}

TEST_F(RigidbodyTest, DragScalesVelocityEachStep) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody* rb = AddBox({0, 0, 0});
    rb->drag = 2.0f;
    FixedSteps(1);
    rb->SetVelocity({10, 0, 0});
    FixedSteps(10);
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f - 2.0f * 0.02f, 10.0f), 1e-3f);
    rb->drag = 100.0f; // drag·dt above 1 stops the body, never reverses it
    FixedSteps(1);
    EXPECT_EQ(rb->velocity().x, 0.0f);
}

TEST_F(RigidbodyTest, TorqueAndForceAtPositionTurnTheBody) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody* rb = AddBox({0, 0, 0});
    rb->angularDrag = 0.0f;
    FixedSteps(1);
    rb->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    FixedSteps(1);
    EXPECT_NEAR(rb->angularVelocity().y, 2.0f, 1e-4f);
    rb->SetAngularVelocity(Vector3::zero());
    // A push at +X towards +Z turns a left-handed, Y-up body about -Y.
    rb->AddForceAtPosition({0, 0, 1}, rb->transform()->position() + Vector3(1, 0, 0), ForceMode::Impulse);
    FixedSteps(1);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
    EXPECT_LT(rb->angularVelocity().y, -0.5f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPush) {
    AddGround();
    Rigidbody* pusher = AddBox({-3, 0.5f, 0}, {1, 1, 1}, 1.0f, true);
    Rigidbody* crate = AddBox({0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    FixedSteps(10);
    for (int i = 0; i < 100; ++i) {
        pusher->MovePosition(pusher->transform()->position() + Vector3(0.05f, 0, 0));
        FixedSteps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-3f) << "MovePosition arrives";
    EXPECT_GT(crate->transform()->position().x, 2.0f) << "the crate was pushed ahead";
}

TEST_F(RigidbodyTest, AKinematicPlatformMovedByMovePositionCarriesWhatRestsOnIt) {
    // A platform gathering speed gently (2 m/s² is well inside what friction can give the
    // crate) carries the crate along instead of sliding out from under it, as it would with no
    // velocity of its own; once it stops being moved it has none again.
    Rigidbody* platform = AddBox({0, 0, 0}, {6, 0.5f, 6}, 1.0f, true);
    Rigidbody* crate = AddBox({0, 0.75f, 0}, {1, 1, 1}, 1.0f);
    FixedSteps(25);
    const float crateStart = crate->transform()->position().x;
    float speed = 0.0f;
    for (int i = 0; i < 50; ++i) {
        speed += 2.0f * 0.02f;
        platform->MovePosition(platform->transform()->position() + Vector3(speed * 0.02f, 0, 0));
        FixedSteps(1);
    }
    EXPECT_NEAR(platform->velocity().x, 2.0f, 1e-3f) << "the velocity of its last move";
    const float carried = platform->transform()->position().x;
    EXPECT_NEAR(carried, 1.02f, 1e-3f);
    EXPECT_NEAR(crate->transform()->position().x - crateStart, carried, 0.05f) << "carried, not left behind";
    FixedSteps(1);
    EXPECT_EQ(platform->velocity(), Vector3::zero()) << "not moved this step";
    EXPECT_EQ(platform->transform()->position().x, carried);
}

TEST_F(RigidbodyTest, AKinematicBodyMovedInSmallStepsIsFoundWhereItIsNow) {
    // Many moves too small to leave the box the broadphase last heard of, then the body is
    // met where it stands: rays, overlaps and a dropped crate find it there and not at the
    // start, and, set down by its transform, it has no velocity of its own.
    AddGround();
    Rigidbody* mover = AddBox({0, 3, 0}, {2, 0.5f, 2}, 1.0f, true);
    FixedSteps(1);
    for (int i = 1; i <= 400; ++i) {
        mover->transform()->SetPosition({0.05f * float(i), 3, 0});
        FixedSteps(1);
        if (i % 100 == 0) {
            SCOPED_TRACE(i);
            float x = 0.05f * float(i);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 10, 0}, Vector3::down(), hit, 20.0f));
            EXPECT_EQ(hit.rigidbody.get(), mover);
            EXPECT_NEAR(hit.point.y, 3.25f, 1e-3f);
            EXPECT_TRUE(Physics::Raycast({x - 1.5f, 10, 0}, Vector3::down(), hit, 20.0f) &&
                        hit.rigidbody.get() != mover)
                << "half a metre behind it the ray reaches the ground";
            EXPECT_EQ(Physics::OverlapBox({x + 0.9f, 3, 0}, {0.05f, 0.05f, 0.05f}).size(), 1u);
            EXPECT_TRUE(Physics::OverlapBox({x + 1.1f, 3, 0}, {0.05f, 0.05f, 0.05f}).empty());
            EXPECT_EQ(mover->velocity(), Vector3::zero());
            EXPECT_EQ(mover->angularVelocity(), Vector3::zero());
        }
    }
    Rigidbody* crate = AddBox({20, 4, 0}, {0.5f, 0.5f, 0.5f});
    FixedSteps(100);
    EXPECT_NEAR(crate->transform()->position().y, 3.5f, 0.05f) << "it rests on the mover";
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBodyAndTheCentreOfMassCounts) {
    AddGround();
    // A dumbbell: two boxes 4 m apart under one body, centre of mass in the middle; dropped
    // level it lands level.
    auto* root = GameObject::Create("Dumbbell");
    root->transform()->SetPosition({0, 3, 0});
    for (float x : {-2.0f, 2.0f}) {
        auto* end = GameObject::Create("End", root->transform());
        end->transform()->SetLocalPosition({x, 0, 0});
        end->AddComponent<BoxCollider>();
    }
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = 10;
    Simulate(3.0f);
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.03f);
    EXPECT_LT(Quaternion::Angle(root->transform()->rotation(), Quaternion::identity()), 0.5f);

    // With the centre of mass moved over one end, a body held by the other end's corner
    // tips over: drop it onto a narrow post under the left end.
    Restart();
    auto* post = GameObject::Create("Post");
    post->transform()->SetPosition({-2, 0, 0});
    post->AddComponent<BoxCollider>()->size = {0.2f, 2, 0.2f};
    auto* bar = GameObject::Create("Bar");
    bar->transform()->SetPosition({0, 1.6f, 0});
    bar->AddComponent<BoxCollider>()->size = {5, 0.2f, 0.2f};
    auto* barRb = bar->AddComponent<Rigidbody>();
    barRb->centerOfMass = {-2, 0, 0};
    Simulate(1.0f);
    EXPECT_LT(Quaternion::Angle(bar->transform()->rotation(), Quaternion::identity()), 2.0f)
        << "balanced on the post under its centre of mass";
    barRb->centerOfMass = {0, 0, 0};
    Simulate(1.0f);
    EXPECT_GT(Quaternion::Angle(bar->transform()->rotation(), Quaternion::identity()), 20.0f)
        << "with the centre of mass back in the middle it falls off";
}

TEST_F(RigidbodyTest, APartFollowsTheBodyAboveItThroughHierarchyChanges) {
    // A part under body A is moved under body B, then B's body goes, then comes back with a
    // new object: each time the world (and what a ray reports) takes the part's new owner.
    auto* a = GameObject::Create("A");
    a->transform()->SetPosition({0, 5, 0});
    auto* rbA = a->AddComponent<Rigidbody>();
    rbA->isKinematic = true;
    auto* part = GameObject::Create("Part", a->transform());
    part->transform()->SetLocalPosition({3, 0, 0});
    part->AddComponent<BoxCollider>();
    auto* b = GameObject::Create("B");
    b->transform()->SetPosition({50, 10, 0});
    auto* rbB = b->AddComponent<Rigidbody>();
    rbB->isKinematic = true;
    auto ownerBelow = [](Vector3 at) -> Rigidbody* {
        RaycastHit hit;
        if (!Physics::Raycast(at + Vector3{0, 20, 0}, Vector3::down(), hit, 40.0f)) return nullptr;
        EXPECT_EQ(hit.collider->gameObject()->name(), "Part");
        return hit.rigidbody.get();
    };
    FixedSteps(2);
    EXPECT_EQ(ownerBelow({3, 5, 0}), rbA);

    part->transform()->SetParent(b->transform(), false);
    FixedSteps(1);
    EXPECT_EQ(ownerBelow({53, 10, 0}), rbB);

    Object::DestroyImmediate(rbB);
    FixedSteps(1);
    EXPECT_EQ(ownerBelow({53, 10, 0}), nullptr) << "a static part now";

    b->SetActive(false);
    auto* rbC = part->AddComponent<Rigidbody>();
    rbC->isKinematic = true;
    part->transform()->SetParent(nullptr, true);
    FixedSteps(1);
    EXPECT_EQ(ownerBelow({53, 10, 0}), rbC);
}

TEST_F(RigidbodyTest, DeactivatedAndDestroyedBodiesLeaveTheWorld) {
    AddGround();
    Rigidbody* rb = AddBox({0, 5, 0});
    FixedSteps(10);
    float y = rb->transform()->position().y;
    rb->gameObject()->SetActive(false);
    FixedSteps(10);
    EXPECT_EQ(rb->transform()->position().y, y) << "an inactive body stands still";
    rb->gameObject()->SetActive(true);
    FixedSteps(10);
    EXPECT_LT(rb->transform()->position().y, y) << "and falls on once active";
    EXPECT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 30, 1));
    Object::Destroy(rb->gameObject());
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit, 30));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
}

TEST_F(RigidbodyTest, SleepAndWakeUp) {
    Rigidbody* rb = AddBox({0, 5, 0});
    FixedSteps(2);
    rb->Sleep();
    FixedSteps(1);
    EXPECT_TRUE(rb->IsSleeping());
    float y = rb->transform()->position().y;
    FixedSteps(10);
    EXPECT_EQ(rb->transform()->position().y, y);
    rb->WakeUp();
    FixedSteps(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->transform()->position().y, y);
}

TEST_F(RigidbodyTest, ASlowBodyKeepsMovingUntilItIsAllButStill) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody* rb = AddBox({0, 0, 0});
    rb->angularDrag = 0.0f;
    FixedSteps(1);
    rb->SetVelocity({0.5f, 0, 0}); // walking pace: far from still
    FixedSteps(250);               // 5 s
    EXPECT_NEAR(rb->transform()->position().x, 2.5f, 1e-3f);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, ASleepingBodyFallsWhenWhatHoldsItUpGoes) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider* ground, Rigidbody* below)> takeAway;
    } cases[] = {
        {"ground deactivated", [](BoxCollider* g, Rigidbody*) { g->gameObject()->SetActive(false); }},
        {"ground collider disabled", [](BoxCollider* g, Rigidbody*) { g->SetEnabled(false); }},
        {"ground moved away by code",
         [](BoxCollider* g, Rigidbody*) {
             g->transform()->SetPosition({0, -10, 0});
         }},
        {"the box below destroyed", [](BoxCollider*, Rigidbody* b) { Object::Destroy(b->gameObject()); }},
        {"the box below deactivated", [](BoxCollider*, Rigidbody* b) { b->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        Restart();
        BoxCollider* ground = AddGround();
        Rigidbody* below = AddBox({0, 0.5f, 0});
        Rigidbody* top = AddBox({0, 1.5f, 0});
        FixedSteps(250); // 5 s at rest: both asleep
        ASSERT_TRUE(top->IsSleeping()) << c.what;
        float y = top->transform()->position().y;
        c.takeAway(ground, below);
        FixedSteps(25);
        EXPECT_LT(top->transform()->position().y, y - 0.5f) << c.what;
    }
}

TEST_F(RigidbodyTest, ASleepingBodyAnswersAPartMovedByCode) {
    AddGround();
    Rigidbody* rb = AddBox({0, 0.5f, 0});
    auto* leg = GameObject::Create("Leg", rb->transform());
    leg->transform()->SetLocalPosition({0, 0, 3});
    leg->AddComponent<BoxCollider>();
    FixedSteps(250);
    ASSERT_TRUE(rb->IsSleeping());
    leg->transform()->SetLocalPosition({0, -0.5f, 0}); // half a metre into the ground
    FixedSteps(50);
    EXPECT_NEAR(rb->transform()->position().y, 1.0f, 0.02f) << "pushed up until the leg stands on the ground";
}

} // namespace
