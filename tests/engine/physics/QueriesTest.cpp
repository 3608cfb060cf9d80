// Ray casts and overlap tests against layers, triggers and compound bodies.
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace {

// Tests share the row of boxes and the layers on it. The engine's objects own the colliders, so an
// entry of boxes must not be used once its object is destroyed.
class QueriesTest : public testsupport::PhysicsTest {
protected:
    // Three boxes along +X at x = 5, 10, 15 on layers 0, 8 and 9; the middle one is a trigger.
    void SetUpRow() {
        for (int i = 0; i < 3; ++i) {
            auto* go = GameObject::Create("Box" + std::to_string(i));
            // Gives layer 0 for the first box, 7 + 1 = 8 for the second and 7 + 2 = 9 for the
            // third.
            go->SetLayer(i == 0 ? 0 : 7 + i);
            go->transform()->SetPosition({5.0f * float(i + 1), 0, 0});
            auto* box = go->AddComponent<BoxCollider>();
            box->isTrigger = i == 1;
            boxes[i] = box;
        }
    }
    // Filled by SetUpRow and null in tests that do not call it.
    BoxCollider* boxes[3] = {};
};

// The boxes are one metre wide, so a ray from the origin meets their near faces at 4.5, 9.5 and
// 14.5. The UseGlobal cases rely on queries hitting triggers, which is how a new engine starts.
TEST_F(QueriesTest, RaycastHitsTheClosestColliderOfTheMask) {
    SetUpRow();
    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        int expected; // index into boxes, -1 = miss
        float distance;
    } cases[] = {
        {"everything: the first box", Physics::AllLayers, QueryTriggerInteraction::UseGlobal, 100, 0, 4.5f},
        {"layers 8 and 9: the trigger", (1 << 8) | (1 << 9), QueryTriggerInteraction::UseGlobal, 100, 1,
         9.5f},
        {"triggers ignored: layer 9's box", (1 << 8) | (1 << 9), QueryTriggerInteraction::Ignore, 100, 2,
         14.5f},
        {"only layer 9", 1 << 9, QueryTriggerInteraction::Collide, 100, 2, 14.5f},
        {"layer 9 but too short", 1 << 9, QueryTriggerInteraction::Collide, 14.0f, -1, 0},
        {"a layer nobody is on", 1 << 20, QueryTriggerInteraction::Collide, 100, -1, 0},
        {"the default mask skips layer 2 only", Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, 100, 0, 4.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, c.maxDistance, c.mask, c.triggers);
        // A miss is checked by the return value alone, and hit is not looked at.
        if (c.expected < 0) {
            EXPECT_FALSE(got) << c.what;
            continue;
        }
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(hit.collider.get(), boxes[c.expected]) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        // The ray starts at the origin and runs along +X, so the x of the point equals the
        // distance, and the normal faces back along -X.
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f) << c.what;
        // These colliders have no body, so the hit reports the collider's own transform. With a
        // body it is the body's, as the compound test below shows.
        EXPECT_EQ(hit.transform.get(), boxes[c.expected]->transform()) << c.what;
    }
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, 100)) << "nothing behind";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), 100)) << "no direction";
}

TEST_F(QueriesTest, RaycastAllListsEachColliderOnceNearestFirst) {
    SetUpRow();
    // The direction is two units long on purpose of showing that it need not be normalized.
    // Comparing hits[i] with boxes[i] then checks the order as well as the set.
    auto hits = Physics::RaycastAll({0, 0, 0}, {2, 0, 0}, 100);
    ASSERT_EQ(hits.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(hits[size_t(i)].collider.get(), boxes[i]);
    EXPECT_EQ(
        Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore)
            .size(),
        2u);
}

TEST_F(QueriesTest, QueriesFollowCollidersThatComeAndGo) {
    SetUpRow();
    // No step is made in this test: switching a collider or its object off or on must show in the
    // very next query.
    boxes[0]->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.collider.get(), boxes[1]) << "a disabled collider is out of the world";
    boxes[0]->SetEnabled(true);
    boxes[1]->gameObject()->SetActive(false);
    // The first box is back in the world and would be hit first, so the mask leaves out its layer
    // 0 and looks at the other two.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, 1 << 8 | 1 << 9));
    EXPECT_EQ(hit.collider.get(), boxes[2]) << "an inactive object's collider is out of the world";
    // The pointer in boxes[2] is dead after this, so what follows asks only whether layer 9 is
    // hit.
    Object::DestroyImmediate(boxes[2]->gameObject());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, 1 << 9));
}

TEST_F(QueriesTest, RaycastReportsTheChildColliderOfACompoundBody) {
    auto* root = GameObject::Create("Body");
    root->transform()->SetPosition({0, 5, 0});
    root->AddComponent<BoxCollider>()->size = {1, 1, 1};
    auto* child = GameObject::Create("Child", root->transform());
    child->SetLayer(9);
    child->transform()->SetLocalPosition({3, 0, 0});
    auto* childBox = child->AddComponent<BoxCollider>();
    // The body comes after both colliders, so it has to take in those already on its object and
    // below it.
    auto* rb = root->AddComponent<Rigidbody>();
    rb->isKinematic = true;

    RaycastHit hit;
    // The child sits at (3, 5, 0), and a ray going up from y = 0 meets its lower face at 4.5.
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 1, 0}, hit, 100));
    EXPECT_EQ(hit.collider.get(), childBox);
    EXPECT_EQ(hit.rigidbody.get(), rb);
    EXPECT_EQ(hit.transform.get(), root->transform()) << "a body's collider reports the body's transform";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // This ray passes through the root's box of the same body. The mask must be held against the
    // layer of the collider hit, not against the body having some part on layer 9.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 100, 1 << 9)) << "the root box is on layer 0";
    EXPECT_EQ(childBox->attachedRigidbody(), rb);
}

TEST_F(QueriesTest, OverlapBoxFindsTouchingCollidersOfTheMask) {
    SetUpRow();
    struct Case {
        const char* what;
        Vector3 center, half;
        int mask;
        QueryTriggerInteraction triggers;
        std::vector<int> expected;
    } cases[] = {
        {"around the first two",
         {7.5f, 0, 0},
         {3, 1, 1},
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         {0, 1}},
        {"the same without triggers",
         {7.5f, 0, 0},
         {3, 1, 1},
         Physics::AllLayers,
         QueryTriggerInteraction::Ignore,
         {0}},
        {"all three, layer 9 only", {10, 0, 0}, {6, 1, 1}, 1 << 9, QueryTriggerInteraction::UseGlobal, {2}},
        {"in the gap",
         {7.5f, 0, 0},
         {1.5f, 1, 1},
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         {}},
        {"above them", {10, 3, 0}, {8, 1, 1}, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, {}},
    };
    for (const Case& c : cases) {
        auto found = Physics::OverlapBox(c.center, c.half, Quaternion::identity(), c.mask, c.triggers);
        std::vector<int> got;
        for (Collider* col : found)
            for (int i = 0; i < 3; ++i)
                if (col == boxes[i]) got.push_back(i);
        // OverlapBox promises no order here, so the indices are sorted first. A collider listed
        // twice would still fail, as its index would appear twice.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // A long thin box reaches both neighbours; turned across the row it reaches neither.
    auto turned = Physics::OverlapBox({7.5f, 0, 0}, {2.2f, 0.5f, 0.5f}, Quaternion::Euler(0, 0, 0));
    // Reaches from 5.3 to 9.7 on x, which is 0.2 into each neighbour.
    EXPECT_EQ(turned.size(), 2u);
    // Turned by 90 degrees the long side lies along z, and on x only 7 to 8 is left, inside the
    // gap.
    auto rotated = Physics::OverlapBox({7.5f, 0, 0}, {2.2f, 0.5f, 0.5f}, Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(rotated.empty()) << "turned across the row it touches nothing";
}

TEST_F(QueriesTest, BoundsAndStaticMoves) {
    auto* go = GameObject::Create("Wall");
    go->transform()->SetPosition({0, 2, 0});
    go->transform()->SetLocalScale({2, 1, 1});
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {1, 2, 3};
    box->center = {0.5f, 0, 0};
    // Read before any step. The scale of 2 on x turns the center 0.5 into 1 and the size 1 into 2,
    // while y and z keep their sizes of 2 and 3.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 1.0f, 1e-3f) << "the center scales with the object";
    EXPECT_NEAR(b.size().x, 2.0f, 0.05f);
    EXPECT_NEAR(b.size().y, 2.0f, 0.05f);
    EXPECT_NEAR(b.size().z, 3.0f, 0.05f);

    // A static collider moved by code is found at its new place after the next step.
    go->transform()->SetPosition({0, 20, 0});
    FixedSteps(1);
    // The wall now spans y = 19 to 21, so a ray of 30 reaches it and one of 15 does not. The short
    // ray would still hit if the wall were also found at its old place around y = 2.
    EXPECT_TRUE(Physics::Raycast({1, 0, 0}, {0, 1, 0}, 30));
    EXPECT_FALSE(Physics::Raycast({1, 0, 0}, {0, 1, 0}, 15));
}

} // namespace

namespace {

TEST_F(QueriesTest, SettingsStartAfreshWithEachEngine) {
    // Both settings are moved off their defaults first, as otherwise the checks after Restart
    // would pass even if nothing were reset.
    Physics::SetGravity(Vector3::zero());
    Physics::SetQueriesHitTriggers(false);
    Restart();
    EXPECT_EQ(Physics::gravity(), Vector3(0.0f, -9.81f, 0.0f));
    EXPECT_TRUE(Physics::queriesHitTriggers());
    // And the new world falls with it.
    auto* go = GameObject::Create("Ball");
    go->AddComponent<SphereCollider>();
    go->AddComponent<Rigidbody>();
    // The ball starts at y = 0 with no ground below, so any fall takes it under zero.
    FixedSteps(10);
    EXPECT_LT(go->transform()->position().y, 0.0f);
}

TEST_F(QueriesTest, CollidersFollowEveryWayTheirPoseChanges) {
    // Each case moves a collider once the world has seen it, the way a game does it, and a
    // ray straight down must then find it over x = 20 (and no longer over x = 0).
    auto hitAt = [](float x) {
        // The ray covers y = 10 down to -10 in the column at x, and null means the column is
        // empty.
        RaycastHit hit;
        return Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit, 20) ? hit.collider.get() : nullptr;
    };
    struct Case {
        const char* what;
        bool onBody; // a kinematic body's child collider, else a static one under a parent
        // A plain function pointer, so the moves below cannot capture anything and get all they
        // need as arguments.
        void (*move)(Transform* parent, Transform* child, BoxCollider* box);
    } cases[] = {
        {"the parent moves", false,
         [](Transform* p, Transform*, BoxCollider*) {
             p->SetPosition({20, 0, 0});
         }},
        {"moved, read, moved again", false,
         [](Transform*, Transform* c, BoxCollider*) {
             c->SetLocalPosition({7, 0, 0});
             (void)c->position();
             // The read between the two moves must not cause the second one to go unnoticed.
             c->SetLocalPosition({20, 0, 0});
         }},
        {"a grandparent is re-parented", false,
         [](Transform* p, Transform*, BoxCollider*) {
             auto* holder = GameObject::Create("Holder")->transform();
             holder->SetPosition({20, 0, 0});
             // Passing false keeps the local pose, so the parent lands at x = 20 with its holder,
             // although neither its own local position nor the child's was changed.
             p->SetParent(holder, false);
         }},
        {"a body's part moves", true,
         [](Transform*, Transform* c, BoxCollider*) {
             c->SetLocalPosition({20, 0, 0});
         }},
        {"a body's part shifts its center", true,
         [](Transform*, Transform*, BoxCollider* b) {
             // No transform changes here, only the shape within the body, so watching transforms
             // alone would miss it.
             b->center = {20, 0, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* parent = GameObject::Create("Parent");
        auto* child = GameObject::Create("Child", parent->transform());
        auto* box = child->AddComponent<BoxCollider>();
        if (c.onBody) parent->AddComponent<Rigidbody>()->isKinematic = true;
        // Lets the world take the collider in at x = 0 first, so that what follows tests a move
        // and not the first placing.
        FixedSteps(2);
        ASSERT_EQ(hitAt(0), box);
        c.move(parent->transform(), child->transform(), box);
        FixedSteps(1);
        EXPECT_EQ(hitAt(20), box);
        EXPECT_EQ(hitAt(0), nullptr);
        // Takes the child and its collider along. Left in place, it would be found at x = 20 in
        // the next case as well.
        Object::DestroyImmediate(parent);
        FixedSteps(1);
    }
}

} // namespace
