// The broadphase under traffic: kinematic bodies moved by their transforms renew their padded
// boxes in Bullet's trees now and then (most while resting in the tree of boxes that did not
// move lately, some again at once). Whatever the path, every box must stay findable where it
// is, every two boxes that overlap must have their pair, and the triggers must hear exactly
// the steps the shapes overlap.
#include "tests/engine/physics/PhysicsTest.h"

#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

using namespace engine;

namespace {

/// Notes the steps in which its zone heard a trigger enter or stay, by the other's name.
class ZoneListener : public MonoBehaviour {
public:
    std::set<std::string> touching; // this step's
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider* c) override {
        ++enters;
        touching.insert(c->gameObject()->name());
    }
    void OnTriggerStay(Collider* c) override { touching.insert(c->gameObject()->name()); }
    void OnTriggerExit(Collider*) override { ++exits; }
};

struct Mover {
    Rigidbody* body;
    Vector3 half;
    Vector3 at;
};

struct Zone {
    ZoneListener* listener;
    Vector3 center, half;
};

bool Touch(const Vector3& c0, const Vector3& h0, const Vector3& c1, const Vector3& h1) {
    return std::fabs(c0.x - c1.x) <= h0.x + h1.x && std::fabs(c0.y - c1.y) <= h0.y + h1.y &&
           std::fabs(c0.z - c1.z) <= h0.z + h1.z;
}

bool BoxesMeet(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    for (int i = 0; i < 3; ++i)
        if (a->m_aabbMin[i] > b->m_aabbMax[i] || b->m_aabbMin[i] > a->m_aabbMax[i]) return false;
    return true;
}

class BroadphaseTest : public testsupport::PhysicsTest {};

TEST_F(BroadphaseTest, RenewedBoxesKeepTheirPairsAndTheTriggersHearEveryOverlap) {
    Physics::SetGravity(Vector3::zero());
    AddGround(-5.0f);
    // Zones along the x axis, some of them close together (one renewal meets several).
    std::vector<Zone> zones;
    for (int i = 0; i < 8; ++i) {
        auto* go = GameObject::Create("Zone" + std::to_string(i));
        Vector3 center{-60.0f + 15.0f * float(i), 0.0f, (i % 3 == 0) ? 3.0f : 0.0f};
        Vector3 half{1.0f + 0.5f * float(i % 2), 1.5f, 2.0f};
        go->transform()->SetPosition(center);
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = half * 2.0f;
        zones.push_back({go->AddComponent<ZoneListener>(), center, half});
    }
    // A dynamic body drifting along the row keeps Bullet's tree of moving boxes in use.
    Rigidbody* drifter = AddBox({-70, 0, 0}, {1, 1, 1});
    drifter->SetVelocity({4, 0, 0});
    std::vector<Mover> movers;
    for (int i = 0; i < 6; ++i) {
        Vector3 half{1.0f, 0.5f, 2.0f};
        Rigidbody* rb = AddBox({0, 0, 0}, half * 2.0f, 1.0f, true);
        rb->gameObject()->SetName("Mover" + std::to_string(i));
        movers.push_back({rb, half, {}});
    }
    // The movers' paths: back and forth along the row at different speeds, one crossing it,
    // one jumping (at times on consecutive steps).
    auto place = [&](int step) {
        for (size_t i = 0; i < movers.size(); ++i) {
            Mover& m = movers[i];
            const float t = float(step) * 0.02f;
            if (i < 4)
                m.at = {70.0f * std::sin(t * (0.3f + 0.25f * float(i)) + float(i)), 0.0f, 0.5f * float(i)};
            else if (i == 4)
                m.at = {-45.0f + 15.0f * float((step / 40) % 6), 0.0f, 12.0f * std::sin(t * 2.0f)};
            else
                m.at = {-60.0f + 15.0f * float((step % 7 < 2 ? step : step / 3) % 8), 0.0f, 0.0f};
            m.body->transform()->SetPosition(m.at);
        }
    };

    auto* world = detail::PhysicsWorld::Current();
    ASSERT_NE(world, nullptr);
    auto* broadphase = dynamic_cast<btDbvtBroadphase*>(world->world().getBroadphase());
    ASSERT_NE(broadphase, nullptr);
    btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
    int renewedResting = 0, expectedTouches = 0;
    std::map<const btBroadphaseProxy*, btVector3> restingBoxes;
    for (int step = 0; step < 1200; ++step) {
        place(step);
        // The kinematic boxes resting in Bullet's fixed tree before the step.
        restingBoxes.clear();
        for (const Mover& m : movers) {
            detail::BodyHandle* h = m.body->handle();
            auto* p = h && h->body ? static_cast<btDbvtProxy*>(h->body->getBroadphaseHandle()) : nullptr;
            if (p && p->stage == btDbvtBroadphase::STAGECOUNT) restingBoxes[p] = p->m_aabbMin;
        }
        for (const Zone& z : zones)
            z.listener->touching.clear();
        FixedSteps(1);
        for (auto& [p, before] : restingBoxes)
            if (!(p->m_aabbMin == before)) ++renewedResting;

        std::vector<btBroadphaseProxy*> proxies;
        const btCollisionObjectArray& objects = world->world().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            proxies.push_back(objects[i]->getBroadphaseHandle());
        for (btBroadphaseProxy* p : proxies) {
            auto* dp = static_cast<btDbvtProxy*>(p);
            // Its leaf covers its box, and the broadphase finds it there.
            btDbvtVolume box = btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax);
            ASSERT_TRUE(dp->leaf->volume.Contain(box)) << "step " << step;
            struct Finder : btBroadphaseAabbCallback {
                const btBroadphaseProxy* wanted;
                bool found = false;
                bool process(const btBroadphaseProxy* q) override {
                    found = found || q == wanted;
                    return true;
                }
            } finder;
            finder.wanted = p;
            broadphase->aabbTest(p->m_aabbMin, p->m_aabbMax, finder);
            ASSERT_TRUE(finder.found) << "step " << step;
        }
        for (size_t i = 0; i < proxies.size(); ++i)
            for (size_t j = i + 1; j < proxies.size(); ++j) {
                if (BoxesMeet(proxies[i], proxies[j]) &&
                    cache->needsBroadphaseCollision(proxies[i], proxies[j])) {
                    ASSERT_NE(cache->findPair(proxies[i], proxies[j]), nullptr) << "step " << step;
                }
            }
        // The triggers heard exactly the movers whose shapes touch them.
        for (const Zone& z : zones) {
            std::set<std::string> expected;
            for (const Mover& m : movers)
                if (Touch(m.at, m.half, z.center, z.half)) expected.insert(m.body->gameObject()->name());
            expectedTouches += int(expected.size());
            std::set<std::string> heard;
            for (const std::string& n : z.listener->touching)
                if (n.rfind("Mover", 0) == 0) heard.insert(n);
            ASSERT_EQ(heard, expected) << z.listener->gameObject()->name() << ", step " << step;
        }
    }
    // The scene did what it is for: renewals from the resting tree, and many overlaps.
    EXPECT_GT(renewedResting, 50);
    EXPECT_GT(expectedTouches, 200);
    int enters = 0, exits = 0;
    for (const Zone& z : zones) {
        enters += z.listener->enters;
        exits += z.listener->exits;
    }
    EXPECT_GT(enters, 20);
    EXPECT_GE(enters, exits);
}

} // namespace
