// Boxes answered exactly: the oriented-box overlap box-only trigger pairs are tested with and
// the slab test rays meet boxes with, each checked against Bullet's own answer, and what a
// body made of two boxes reports to a trigger.
#include "tests/engine/physics/PhysicsTest.h"

#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <memory>
#include <random>

using namespace engine;
using engine::detail::BoxesOverlap;

namespace {

btTransform Pose(btVector3 origin, btVector3 axis = {0, 1, 0}, float angle = 0.0f) {
    return btTransform(btQuaternion(axis.normalized(), angle), origin);
}

// Signed distance between two boxes from GJK (with EPA for the overlapping side): > 0 apart.
float GjkDistance(const btTransform& a, const btVector3& ha, const btTransform& b, const btVector3& hb) {
    btBoxShape boxA(ha), boxB(hb);
    boxA.setMargin(0);
    boxB.setMargin(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&boxA, &boxB, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = a;
    in.m_transformB = b;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult ? float(out.m_distance) : 1e9f;
}

TEST(BoxesOverlapTest, Cases) {
    const float kQuarter = SIMD_PI / 4;
    const btVector3 unit(0.5f, 0.5f, 0.5f);
    struct Case {
        const char* what;
        btTransform a, b;
        btVector3 ha, hb;
        bool overlap;
    } cases[] = {
        {"apart along x", Pose({0, 0, 0}), Pose({1.01f, 0, 0}), unit, unit, false},
        {"faces touching count", Pose({0, 0, 0}), Pose({1.0f, 0, 0}), unit, unit, true},
        {"one inside the other", Pose({0, 0, 0}), Pose({0.1f, 0.2f, 0}), {4, 4, 4}, unit, true},
        // Turned 45 degrees about y, b reaches √½ along x.
        {"turned corner just reaches", Pose({0, 0, 0}), Pose({1.2f, 0, 0}, {0, 1, 0}, kQuarter), unit, unit,
         true},
        {"turned corner just short", Pose({0, 0, 0}), Pose({1.215f, 0, 0}, {0, 1, 0}, kQuarter), unit, unit,
         false},
        {"long bars crossed, one just above the other",
         Pose({0, 0, 0}),
         Pose({0, 0.41f, 0}, {0, 1, 0}, SIMD_HALF_PI),
         {5, 0.2f, 0.2f},
         {5, 0.2f, 0.2f},
         false},
        {"long bars crossed and touching",
         Pose({0, 0, 0}),
         Pose({0, 0.39f, 0}, {0, 1, 0}, SIMD_HALF_PI),
         {5, 0.2f, 0.2f},
         {5, 0.2f, 0.2f},
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxesOverlap(c.a, c.ha, c.b, c.hb), c.overlap) << c.what;
        EXPECT_EQ(BoxesOverlap(c.b, c.hb, c.a, c.ha), c.overlap) << c.what << " (swapped)";
    }
}

TEST(BoxesOverlapTest, AgreesWithBulletsDistanceOnRandomPoses) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-3, 3), half(0.1f, 2.0f), unit(-1, 1), angle(0, SIMD_2_PI);
    auto randomPose = [&] {
        btVector3 axis(unit(rng), unit(rng), unit(rng));
        if (axis.length2() < 1e-4f) axis = {0, 1, 0};
        return Pose({pos(rng), pos(rng), pos(rng)}, axis, angle(rng));
    };
    int overlapping = 0, apart = 0;
    for (int i = 0; i < 4000; ++i) {
        btTransform a = randomPose(), b = randomPose();
        btVector3 ha(half(rng), half(rng), half(rng)), hb(half(rng), half(rng), half(rng));
        float d = GjkDistance(a, ha, b, hb);
        if (std::fabs(d) < 1e-3f) continue; // too close to call for either test
        bool expected = d < 0;
        ASSERT_EQ(BoxesOverlap(a, ha, b, hb), expected) << "case " << i << ", distance " << d;
        (expected ? overlapping : apart)++;
    }
    // Both answers were tried often.
    EXPECT_GT(overlapping, 500);
    EXPECT_GT(apart, 500);
}

// The boxes of a set of objects in world space (inverse pose, half extents), for the
// brute-force checks below.
struct WorldBoxes {
    std::vector<std::pair<btTransform, btVector3>> boxes;
    explicit WorldBoxes(const std::vector<std::unique_ptr<btCollisionObject>>& objects) {
        for (auto& o : objects) {
            const btCollisionShape* shape = o->getCollisionShape();
            auto add = [&](const btTransform& pose, const btCollisionShape* box) {
                boxes.emplace_back(pose.inverse(),
                                   static_cast<const btBoxShape*>(box)->getHalfExtentsWithMargin());
            };
            if (!shape->isCompound()) {
                add(o->getWorldTransform(), shape);
                continue;
            }
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int c = 0; c < compound->getNumChildShapes(); ++c)
                add(o->getWorldTransform() * compound->getChildTransform(c), compound->getChildShape(c));
        }
    }
    bool Inside(const btVector3& q) const {
        for (auto& [inv, h] : boxes) {
            btVector3 l = inv * q;
            if (std::fabs(l.x()) <= h.x() && std::fabs(l.y()) <= h.y() && std::fabs(l.z()) <= h.z())
                return true;
        }
        return false;
    }
    // The distance along the ray to its first point inside a box, in millimetre steps (-1
    // when it finds none).
    float FirstInside(const btVector3& from, const btVector3& to) const {
        const float length = float((to - from).length());
        const int steps = int(length / 1e-3f);
        for (int k = 0; k <= steps; ++k)
            if (Inside(from.lerp(to, btScalar(k) / btScalar(steps)))) return length * float(k) / float(steps);
        return -1.0f;
    }
};

TEST(RayTestTest, BoxesAreMetWhereTheRayFirstEntersThem) {
    // A world of turned boxes, half of them alone and half as two-box compounds, and random
    // rays through it, heard by a callback that refines every hit to the box face as the
    // world's own ray callbacks do. Mostly the slab test and Bullet's cast agree; where they
    // do not (Bullet's iterative cast passes through some boxes, or stops short of them),
    // the slab test's answer is the true first entry.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-8, 8), half(0.2f, 2.0f), unit(-1, 1), angle(0, SIMD_2_PI);
    auto randomPose = [&](float spread) {
        btVector3 axis(unit(rng), unit(rng), unit(rng));
        if (axis.length2() < 1e-4f) axis = {0, 1, 0};
        return Pose({spread * pos(rng), spread * pos(rng), spread * pos(rng)}, axis, angle(rng));
    };
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (int i = 0; i < 24; ++i) {
        auto box = [&] { return std::make_unique<btBoxShape>(btVector3(half(rng), half(rng), half(rng))); };
        btCollisionShape* shape = nullptr;
        if (i % 2 == 0) {
            shapes.push_back(box());
            shape = shapes.back().get();
        } else {
            auto compound = std::make_unique<btCompoundShape>(false);
            for (int k = 0; k < 2; ++k) {
                shapes.push_back(box());
                compound->addChildShape(randomPose(0.2f), shapes.back().get());
            }
            shape = compound.get();
            shapes.push_back(std::move(compound));
        }
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape);
        obj->setWorldTransform(randomPose(1.0f));
        world.addCollisionObject(obj.get());
        objects.push_back(std::move(obj));
    }
    world.updateAabbs();
    const WorldBoxes boxes(objects);

    struct Refined : btCollisionWorld::ClosestRayResultCallback {
        Refined(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
            m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        }
        int child = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int c = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            btScalar fraction = r.m_hitFraction;
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            engine::detail::PhysicsWorld::RefineBoxHit(r.m_collisionObject, c, m_rayFromWorld, m_rayToWorld,
                                                       fraction, n);
            if (fraction > m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = fraction;
            m_collisionObject = r.m_collisionObject;
            m_hitNormalWorld = n;
            child = c;
            return fraction;
        }
    };
    int agree = 0, misses = 0, corrected = 0;
    for (int i = 0; i < 3000; ++i) {
        btVector3 from(pos(rng) * 2, pos(rng) * 2, pos(rng) * 2), to(pos(rng), pos(rng), pos(rng));
        const float length = float((to - from).length());
        Refined bullet(from, to), exact(from, to);
        world.rayTest(from, to, bullet);
        engine::detail::RayTest(world, from, to, exact);
        if (!bullet.hasHit() && !exact.hasHit()) {
            ++misses;
            continue;
        }
        if (bullet.hasHit() && exact.hasHit() && exact.m_collisionObject == bullet.m_collisionObject &&
            exact.child == bullet.child &&
            std::fabs(float(exact.m_closestHitFraction - bullet.m_closestHitFraction)) * length < 1e-4f) {
            EXPECT_GT(exact.m_hitNormalWorld.dot(bullet.m_hitNormalWorld), 0.999f) << "ray " << i;
            ++agree;
            continue;
        }
        ++corrected;
        const float first = boxes.FirstInside(from, to);
        ASSERT_TRUE(exact.hasHit()) << "ray " << i << " enters a box at " << first;
        // Inside a box just past the hit, in none just before it, and no box met earlier on
        // (a millimetre walk may pass a corner the ray only grazes, hence the one-sided test).
        const float at = float(exact.m_closestHitFraction) * length;
        EXPECT_TRUE(first < 0 || first > at - 1.5e-3f) << "ray " << i << " meets a box at " << first;
        EXPECT_TRUE(boxes.Inside(from.lerp(to, (at + 2e-4f) / length))) << "ray " << i << " enters late";
        EXPECT_FALSE(boxes.Inside(from.lerp(to, (at - 2e-4f) / length))) << "ray " << i << " enters early";
    }
    EXPECT_GT(agree, 900);
    EXPECT_GT(misses, 500);
    EXPECT_LT(corrected, 60);
    for (auto& obj : objects)
        world.removeCollisionObject(obj.get());
}

class Recorder : public MonoBehaviour {
public:
    std::vector<std::pair<std::string, Ref<Collider>>> log;
    void OnTriggerEnter(Collider* c) override { log.emplace_back("Enter", Ref<Collider>(c)); }
    void OnTriggerExit(Collider* c) override { log.emplace_back("Exit", Ref<Collider>(c)); }
};

using BoxTriggerTest = testsupport::PhysicsTest;

TEST_F(BoxTriggerTest, ATurnedBodyOfTwoBoxesEntersWithThePartThatReachesTheZone) {
    Physics::SetGravity(Vector3::zero());
    auto* zoneGo = GameObject::Create("Zone");
    zoneGo->transform()->SetPosition({0, 0, 0});
    auto* zone = zoneGo->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2, 2, 2};
    auto* zoneLog = zoneGo->AddComponent<Recorder>();

    // A kinematic car-like body turned 45 degrees about y, so that its long axis points
    // along the diagonal away from the zone: a body box and a cabin box (on child objects)
    // set back along that axis.
    auto* car = GameObject::Create("Car");
    car->transform()->SetRotation(Quaternion::Euler({0, 45, 0}));
    auto* rb = car->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* bodyGo = GameObject::Create("Body");
    bodyGo->transform()->SetParent(car->transform(), false);
    auto* body = bodyGo->AddComponent<BoxCollider>();
    body->size = {2, 1, 4};
    auto* cabinGo = GameObject::Create("Cabin");
    cabinGo->transform()->SetParent(car->transform(), false);
    cabinGo->transform()->SetLocalPosition({0, 1, 1});
    auto* cabin = cabinGo->AddComponent<BoxCollider>();
    cabin->size = {1.8f, 1, 1.8f};

    // The car at (d, 0, d): the turned body's world-aligned bounds reach d - 2.12 on x and
    // z, its end face reaches d·√2 - 2 along the diagonal, where the zone's corner is at √2.
    auto stepAt = [&](float d) {
        car->transform()->SetPosition({d, 0, d});
        FixedSteps(1);
    };
    stepAt(3.5f); // apart, bounds and all
    stepAt(2.8f); // the bounds overlap the zone (0.68 < 1); the body itself stays clear
    EXPECT_TRUE(zoneLog->log.empty()) << "only the oriented boxes count, not their bounds";
    stepAt(2.2f); // the body's end is inside the zone, the cabin behind it is not
    ASSERT_EQ(zoneLog->log.size(), 1u);
    EXPECT_EQ(zoneLog->log[0].first, "Enter");
    EXPECT_EQ(zoneLog->log[0].second.get(), body);
    stepAt(0.0f); // both parts inside: the cabin enters as a pair of its own
    ASSERT_EQ(zoneLog->log.size(), 2u);
    EXPECT_EQ(zoneLog->log[1].second.get(), cabin);
    stepAt(10.0f);
    ASSERT_EQ(zoneLog->log.size(), 4u);
    EXPECT_EQ(zoneLog->log[2].first, "Exit");
    EXPECT_EQ(zoneLog->log[3].first, "Exit");
}

} // namespace
