// Physics: scene queries against the Bullet world.
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace engine {

using detail::ColliderHandle;
using detail::FromBt;
using detail::PhysicsState;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {
PhysicsState& State() {
    return Engine::Get().Module<PhysicsState>();
}
// With no engine running: the defaults.
const PhysicsState& Read() {
    static const PhysicsState defaults{};
    auto* s = Engine::CurrentModule<PhysicsState>();
    return s ? *s : defaults;
}
// Rays longer than this lose Bullet's precision; nothing in a level is that far away.
constexpr float kMaxRayLength = 1.0e5f;

bool WantTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Read().queriesHitTriggers);
}

bool Accept(const ColliderHandle* h, int layerMask, bool triggers) {
    if (!h) return false;
    if (!triggers && h->collider->isTrigger) return false;
    return (layerMask >> LayerOf(h)) & 1;
}

// Hits of one ray; closest-only or one (nearest) hit per collider.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(btVector3 from, btVector3 to, int mask, bool triggers, bool all)
        : from(from), to(to), mask(mask), triggers(triggers), all(all) {
        // GJK casts stay exact on large boxes (the default sub-simplex cast drifts).
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return obj->getUserPointer() != nullptr;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        auto* owner = static_cast<detail::ObjectOwner*>(r.m_collisionObject->getUserPointer());
        ColliderHandle* h = owner && owner->collider
                                ? owner->collider
                                : PhysicsWorld::ResolveHandle(r.m_collisionObject, child);
        if (!Accept(h, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btScalar fraction = r.m_hitFraction;
        PhysicsWorld::RefineBoxHit(r.m_collisionObject, child, from, to, fraction, n);
        Hit hit{h->collider, float(fraction), FromBt(n).normalized()};
        if (all) {
            auto it = std::find_if(hits.begin(), hits.end(),
                                   [&](const Hit& x) { return x.collider == hit.collider; });
            if (it == hits.end())
                hits.push_back(hit);
            else if (hit.fraction < it->fraction)
                *it = hit;
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction; // keep going
        }
        if (!hits.empty() && hit.fraction > hits[0].fraction) return m_closestHitFraction;
        if (hits.empty())
            hits.push_back(hit);
        else
            hits[0] = hit;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = fraction;
        return fraction;
    }

    struct Hit {
        Collider* collider;
        float fraction;
        Vector3 normal;
    };
    btVector3 from, to;
    int mask;
    bool triggers, all;
    std::vector<Hit> hits;
};

std::vector<RaycastHit> Cast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction q, bool all) {
    std::vector<RaycastHit> out;
    PhysicsWorld* w = PhysicsWorld::Current();
    Vector3 dir = direction.normalized();
    if (!w || dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return out;
    w->SyncIfStructureChanged();
    float len = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    RayCallback cb(from, to, layerMask, WantTriggers(q), all);
    w->world().rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    for (auto& h : cb.hits) {
        RaycastHit r;
        r.distance = h.fraction * len;
        r.point = origin + dir * r.distance;
        r.normal = h.normal;
        r.collider = Ref<Collider>(h.collider);
        Rigidbody* rb = h.collider->handle() ? h.collider->handle()->attached : nullptr;
        r.rigidbody = Ref<Rigidbody>(rb);
        r.transform = Ref<Transform>(rb ? rb->transform() : h.collider->transform());
        out.push_back(std::move(r));
    }
    return out;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* probe, int mask, bool triggers)
        : probe(probe), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return obj->getUserPointer() != nullptr;
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        bool probeIs0 = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        int child = probeIs0 ? index1 : index0;
        auto* owner = static_cast<detail::ObjectOwner*>(other->getUserPointer());
        ColliderHandle* h =
            owner && owner->collider ? owner->collider : PhysicsWorld::ResolveHandle(other, child);
        if (Accept(h, mask, triggers) && std::find(found.begin(), found.end(), h->collider) == found.end())
            found.push_back(h->collider);
        return 0;
    }

    const btCollisionObject* probe;
    int mask;
    bool triggers;
    std::vector<Collider*> found;
};
} // namespace

Vector3 Physics::gravity() {
    return Read().gravity;
}

void Physics::SetGravity(Vector3 g) {
    State().gravity = g;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    return Read().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool value) {
    State().queriesHitTriggers = value;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    auto hits = Cast(origin, direction, maxDistance, layerMask, q, false);
    if (hits.empty()) return false;
    hit = std::move(hits[0]);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    return Cast(origin, direction, maxDistance, layerMask, q, true);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask, QueryTriggerInteraction q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return {};
    w->SyncIfStructureChanged();
    btBoxShape box(
        ToBt(Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z))));
    box.setMargin(0);
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(ToBt(orientation.normalized()), ToBt(center)));
    OverlapCallback cb(&probe, layerMask, WantTriggers(q));
    w->world().contactTest(&probe, cb);
    return cb.found;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Sync(true);
}

} // namespace engine
