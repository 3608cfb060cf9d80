// Trigger and collision callbacks: who hears them, how often, and which way the normal points.
#include "tests/engine/physics/PhysicsTest.h"

#include "engine/physics/Collision.h"

#include <array>

using namespace engine;

namespace {

/// Records every physics callback its object receives.
class ContactRecorder : public MonoBehaviour {
public:
    struct Entry {
        std::string what;
        Ref<Collider> other;
        Vector3 normal;
        Vector3 relativeVelocity;
        int contacts = 0;
    };
    std::vector<Entry> log;
    int Count(const std::string& what) const {
        return int(std::count_if(log.begin(), log.end(), [&](const Entry& e) { return e.what == what; }));
    }
    const Entry* First(const std::string& what) const {
        for (auto& e : log)
            if (e.what == what) return &e;
        return nullptr;
    }

    void OnTriggerEnter(Collider* c) override {
        log.push_back({"TriggerEnter", Ref<Collider>(c), {}, {}, 0});
    }
    void OnTriggerStay(Collider* c) override { log.push_back({"TriggerStay", Ref<Collider>(c), {}, {}, 0}); }
    void OnTriggerExit(Collider* c) override { log.push_back({"TriggerExit", Ref<Collider>(c), {}, {}, 0}); }
    void OnCollisionEnter(const Collision& c) override { Record("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Record("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Record("CollisionExit", c); }

private:
    void Record(const char* what, const Collision& c) {
        Vector3 n = c.contacts.empty() ? Vector3::zero() : c.contacts[0].normal;
        log.push_back({what, c.collider, n, c.relativeVelocity, c.contactCount()});
    }
};

using ContactsTest = testsupport::PhysicsTest;

TEST_F(ContactsTest, TriggerEntersOnceStaysAndExits) {
    auto* zoneGo = GameObject::Create("Zone");
    zoneGo->transform()->SetPosition({0, 5, 0});
    auto* zone = zoneGo->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {4, 4, 4};
    auto* zoneLog = zoneGo->AddComponent<ContactRecorder>();

    // A kinematic body moved through the zone by its transform.
    Rigidbody* mover = AddBox({-10, 5, 0}, Vector3::one(), 1.0f, true);
    auto* moverLog = mover->gameObject()->AddComponent<ContactRecorder>();
    moverLog->SetEnabled(false); // disabled behaviours still hear contacts
    auto* moverCol = mover->GetComponent<BoxCollider>();

    for (int i = 0; i <= 40; ++i) {
        mover->transform()->SetPosition({-9.75f + 0.5f * float(i), 5, 0});
        FixedSteps(1);
    }
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
    // Inside while |x| < 2.5: x = -2.25 .. 2.25 in half-metre steps, 10 steps, the first
    // of them the enter.
    EXPECT_EQ(zoneLog->Count("TriggerStay"), 9);
    ASSERT_NE(zoneLog->First("TriggerEnter"), nullptr);
    EXPECT_EQ(zoneLog->First("TriggerEnter")->other.get(), moverCol);
    EXPECT_EQ(moverLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(moverLog->First("TriggerEnter")->other.get(), zone);
    EXPECT_EQ(moverLog->Count("TriggerExit"), 1);
    EXPECT_EQ(zoneLog->Count("CollisionEnter"), 0) << "a trigger never collides";
    // Order: enter, stays, exit.
    EXPECT_EQ(zoneLog->log.front().what, "TriggerEnter");
    EXPECT_EQ(zoneLog->log.back().what, "TriggerExit");
}

TEST_F(ContactsTest, WhoMeetsWhom) {
    // Pairs at rest in overlap; which of them report anything.
    struct Case {
        const char* what;
        bool aTrigger, aBody, aKinematic;
        bool bTrigger, bBody, bKinematic;
        const char* expected; // the callback a's recorder gets first, or "" for none
    } cases[] = {
        {"static trigger and static collider: no body, nothing", true, false, false, false, false, false, ""},
        {"static trigger and kinematic body", true, false, false, false, true, true, "TriggerEnter"},
        {"static trigger and dynamic body", true, false, false, false, true, false, "TriggerEnter"},
        {"kinematic and kinematic: no collision", false, true, true, false, true, true, ""},
        {"kinematic and static: no collision", false, true, true, false, false, false, ""},
        {"dynamic and static", false, true, false, false, false, false, "CollisionEnter"},
        {"dynamic and kinematic", false, true, false, false, true, true, "CollisionEnter"},
    };
    for (const Case& c : cases) {
        Restart();
        Physics::SetGravity(Vector3::zero());
        auto make = [](const char* name, float x, bool trigger, bool body, bool kinematic) {
            auto* go = GameObject::Create(name);
            go->transform()->SetPosition({x, 0, 0});
            go->AddComponent<BoxCollider>()->isTrigger = trigger;
            if (body) go->AddComponent<Rigidbody>()->isKinematic = kinematic;
            return go->AddComponent<ContactRecorder>();
        };
        auto* a = make("A", 0, c.aTrigger, c.aBody, c.aKinematic);
        auto* b = make("B", 0.9f, c.bTrigger, c.bBody, c.bKinematic);
        FixedSteps(2);
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(a->log.empty()) << c.what;
            EXPECT_TRUE(b->log.empty()) << c.what;
        } else {
            ASSERT_FALSE(a->log.empty()) << c.what;
            EXPECT_EQ(a->log.front().what, c.expected) << c.what;
            ASSERT_FALSE(b->log.empty()) << c.what;
            EXPECT_EQ(b->log.front().what, c.expected) << c.what;
        }
    }
}

TEST_F(ContactsTest, CollisionNormalPointsFromTheOtherTowardsTheReceiver) {
    AddGround();
    auto* groundLog = GameObject::Find("Ground")->AddComponent<ContactRecorder>();
    Rigidbody* box = AddBox({0, 3, 0}, Vector3::one(), 2.0f);
    auto* boxLog = box->gameObject()->AddComponent<ContactRecorder>();
    Simulate(2.0f);

    ASSERT_EQ(boxLog->Count("CollisionEnter"), 1);
    const auto* enter = boxLog->First("CollisionEnter");
    EXPECT_EQ(enter->other.get(), GameObject::Find("Ground")->GetComponent<BoxCollider>());
    EXPECT_GT(enter->contacts, 0);
    EXPECT_NEAR(enter->normal.y, 1.0f, 1e-3f) << "out of the ground, up towards the box";
    // The box fell 2.5 m: it met the ground at about 7 m/s; the ground rises towards it.
    EXPECT_NEAR(enter->relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.5f);

    ASSERT_EQ(groundLog->Count("CollisionEnter"), 1);
    EXPECT_NEAR(groundLog->First("CollisionEnter")->normal.y, -1.0f, 1e-3f)
        << "out of the box, down into the ground";
    EXPECT_GT(boxLog->Count("CollisionStay"), 10) << "resting on the ground keeps the contact";
    EXPECT_EQ(boxLog->Count("CollisionExit"), 0);

    // Lifted off, the contact ends once.
    box->SetVelocity({0, 5, 0});
    Simulate(0.3f);
    EXPECT_EQ(boxLog->Count("CollisionExit"), 1);
    EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
}

TEST_F(ContactsTest, CallbacksReachTheBodyObjectOfAChildCollider) {
    AddGround();
    auto* root = GameObject::Create("Car");
    root->transform()->SetPosition({0, 2, 0});
    auto* rootLog = root->AddComponent<ContactRecorder>();
    root->AddComponent<Rigidbody>();
    auto* child = GameObject::Create("Bumper", root->transform());
    child->AddComponent<BoxCollider>();
    auto* childLog = child->AddComponent<ContactRecorder>();
    Simulate(1.5f);
    EXPECT_EQ(rootLog->Count("CollisionEnter"), 1) << "the rigid body's object";
    EXPECT_EQ(childLog->Count("CollisionEnter"), 1) << "and the collider's own";
}

/// Destroys, at once, the other side's object or its own root when a trigger begins.
class TriggerDestroyer : public MonoBehaviour {
public:
    bool destroyOwnRoot = false;
    void OnTriggerEnter(Collider* other) override {
        Object::DestroyImmediate(destroyOwnRoot ? transform()->root()->gameObject() : other->gameObject());
    }
};

TEST_F(ContactsTest, ReceiversThatDestroyObjectsAtOnceEndTheDispatch) {
    Physics::SetGravity(Vector3::zero());
    auto make = [] {
        // A static trigger zone and a body whose child collider sits inside it.
        auto* zone = GameObject::Create("Zone");
        zone->AddComponent<BoxCollider>()->isTrigger = true;
        auto* car = GameObject::Create("Car");
        car->AddComponent<Rigidbody>();
        auto* bumper = GameObject::Create("Bumper", car->transform());
        bumper->AddComponent<BoxCollider>();
        return std::array<GameObject*, 3>{zone, car, bumper};
    };
    {
        // The zone's first receiver destroys the bumper: the zone's second receiver must not
        // get the destroyed collider.
        auto [zone, car, bumper] = make();
        zone->AddComponent<TriggerDestroyer>();
        auto* later = zone->AddComponent<ContactRecorder>();
        auto* carLog = car->AddComponent<ContactRecorder>();
        Ref<GameObject> bumperRef(bumper);
        FixedSteps(3);
        EXPECT_FALSE(bumperRef);
        EXPECT_EQ(later->Count("TriggerEnter"), 0) << "no callback with a destroyed collider";
        EXPECT_EQ(carLog->Count("TriggerEnter"), 0);
    }
    Restart();
    Physics::SetGravity(Vector3::zero());
    {
        // The bumper's receiver destroys the whole car, whose object would hear the
        // bumper's contacts next: nothing may reach it (the sanitizer build sees a stale
        // pointer here).
        auto [zone, car, bumper] = make();
        (void)zone;
        bumper->AddComponent<TriggerDestroyer>()->destroyOwnRoot = true;
        car->AddComponent<ContactRecorder>();
        Ref<GameObject> carRef(car);
        FixedSteps(3);
        EXPECT_FALSE(carRef);
    }
}

} // namespace
