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
// For the setters, which need a running engine to write to; the getters and WantTriggers go
// through Read, which can do without one.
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

// Collide takes triggers whatever the global setting says, UseGlobal follows the setting as it is
// at the time of the query, and other values leave triggers out.
bool WantTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Read().queriesHitTriggers);
}

// Tests one collider, not a whole Bullet object, because the children of one body can differ in
// layer and in isTrigger. With layerMask 8, layer 3 gives 8 >> 3 = 1 and passes, while layer 2
// gives 8 >> 2 = 2, whose lowest bit is 0, and fails.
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

    // Replaces Bullet's own group and mask test with a coarse filter on whole objects. Layers are
    // left to Accept, since the collider that was hit is not known yet; an object without a user
    // pointer has no collider to report.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return obj->getUserPointer() != nullptr;
    }

    // Called by Bullet and by BoxRayCallback::Report. The returned fraction tells the caller how
    // much of the ray is still of interest.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        auto* owner = static_cast<detail::ObjectOwner*>(r.m_collisionObject->getUserPointer());
        ColliderHandle* h = owner && owner->collider
                                ? owner->collider
                                : PhysicsWorld::ResolveHandle(r.m_collisionObject, child);
        // The unchanged fraction leaves the ray at its length, so a refused collider does not hide
        // those behind it.
        if (!Accept(h, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btScalar fraction = r.m_hitFraction;
        // Moves a box hit onto the exact plane of its face and replaces the normal; other shapes
        // keep Bullet's values. This must come before the hit is stored and compared.
        PhysicsWorld::RefineBoxHit(r.m_collisionObject, child, from, to, fraction, n);
        Hit hit{h->collider, float(fraction), FromBt(n).normalized()};
        // A collider may be reported more than once, for instance by several triangles of a mesh.
        // Fractions 0.6 and then 0.4 for the same collider leave one entry at 0.4.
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
        // Compared again here because RefineBoxHit may have shifted the fraction after Bullet made
        // its own comparison.
        if (!hits.empty() && hit.fraction > hits[0].fraction) return m_closestHitFraction;
        if (hits.empty())
            hits.push_back(hit);
        else
            hits[0] = hit;
        m_collisionObject = r.m_collisionObject;
        // Shortens the ray for what follows: Report drops box hits that are not nearer, and
        // process stops testing objects once this reaches 0.
        m_closestHitFraction = fraction;
        return fraction;
    }

    // The collider is a plain pointer, good for the length of one query; Cast turns it into a Ref.
    // The fraction runs from 0 at the ray's start to 1 at its end, and the normal is a unit vector
    // in world space.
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

// Where a ray enters a box: the fraction along from→to and the face it crosses (axis, side)
// in the box's frame. False when it misses, or when it starts inside (Bullet answers that).
bool EnterBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
              btScalar& fraction, btVector3& normal, bool& inside) {
    // In the box's frame the faces lie at plus and minus half on each axis. The pose does not
    // scale, so fractions along the ray mean the same there as in the world.
    const btTransform inv = pose.inverse();
    const btVector3 a = inv * from, b = inv * to;
    // Slab test: enter keeps the latest entry over the axes and exit the earliest way out. For
    // half 1 and x going from -3 to 1, d is 4, tIn is (-1 + 3) / 4 = 0.5 and tOut is (1 + 3) / 4 =
    // 1, so the ray enters at 0.5 through the -x face.
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 1;
    inside = true;
    for (int i = 0; i < 3; ++i) {
        // One axis outside is enough to clear the flag. It is settled before the early return
        // below, so callers can rely on it after a miss too.
        if (a[i] < -half[i] || a[i] > half[i]) inside = false;
        const btScalar d = b[i] - a[i];
        if (btFabs(d) < btScalar(1e-9)) {
            if (a[i] < -half[i] || a[i] > half[i]) return false; // parallel and outside the slab
            continue;
        }
        // The face the ray comes in through on this axis is the one facing its start.
        const btScalar s = a[i] < -half[i] ? -1 : (a[i] > half[i] ? 1 : (d > 0 ? -1 : 1));
        // A ray that starts outside and moves away gets negative values: from -3 with d = -4 and
        // half 1, tIn is -0.5 and tOut is -1, and the test after the loop turns it down.
        const btScalar tIn = (s * half[i] - a[i]) / d;
        const btScalar tOut = (-s * half[i] - a[i]) / d;
        // The strict comparison gives a ray that meets an edge or corner exactly the first of the
        // tied axes.
        if (tIn > enter) {
            enter = tIn;
            axis = i;
            side = s;
        }
        exit = std::min(exit, tOut);
    }
    // Besides a start inside, this refuses slabs that are not crossed at the same time, a box
    // behind the start and one beyond the ray's end.
    if (inside || axis < 0 || enter > exit || enter < 0 || enter > 1) return false;
    fraction = enter;
    btVector3 local(0, 0, 0);
    local[axis] = side;
    // Rotated but not translated, because a normal is a direction.
    normal = pose.getBasis() * local;
    return true;
}

// The broadphase walk of btCollisionWorld::rayTest with boxes answered by EnterBox.
struct BoxRayCallback : btBroadphaseRayCallback {
    // Fills the base class fields that the broadphase reads to walk its tree. The two points must
    // differ, since the direction is normalised; Cast turns away a zero direction and a distance
    // that is not above 0.
    BoxRayCallback(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb)
        : from(from), to(to), fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to),
          cb(cb) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (cb.m_closestHitFraction == btScalar(0)) return false; // nothing can come nearer
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!cb.needsCollision(obj->getBroadphaseHandle())) return true;
        // Both Boxes and rayTestSingle read the world transform, so the pose must be current by
        // now. Doing it after the filter spares the objects that were refused.
        detail::EnsurePosed(obj);
        if (!Boxes(obj))
            btCollisionWorld::rayTestSingle(fromT, toT, obj, obj->getCollisionShape(),
                                            obj->getWorldTransform(), cb);
        return true;
    }

    // Answers the object when it is made of boxes alone; false leaves it to Bullet.
    bool Boxes(const btCollisionObject* obj) {
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& pose = obj->getWorldTransform();
        btScalar fraction;
        btVector3 normal;
        bool inside;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            if (EnterBox(pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), from, to,
                         fraction, normal, inside))
                Report(obj, -1, fraction, normal);
            // A plain miss counts as answered; just a start inside the box goes on to Bullet.
            return !inside;
        }
        if (!shape->isCompound()) return false;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        const int n = compound->getNumChildShapes();
        // One child of another shape hands the whole object to Bullet, so no child is tested
        // twice.
        for (int i = 0; i < n; ++i)
            if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        // Hits are gathered first and reported after the last child has been checked. Any return
        // of false therefore comes before a report, and Bullet's walk cannot repeat one.
        struct Found {
            int child;
            btScalar fraction;
            btVector3 normal;
        };
        Found found[8];
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const btTransform childPose = pose * compound->getChildTransform(i);
            auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
            if (EnterBox(childPose, box->getHalfExtentsWithMargin(), from, to, fraction, normal, inside)) {
                // The limit is on boxes the ray enters, not on children: a compound of twenty
                // boxes with three in the ray's path is still answered here.
                if (count == 8) return false; // a large compound: Bullet's own walk
                found[count++] = {i, fraction, normal};
            }
            if (inside) return false;
        }
        for (int k = 0; k < count; ++k)
            Report(obj, found[k].child, found[k].fraction, found[k].normal);
        return true;
    }

    void Report(const btCollisionObject* obj, int child, btScalar fraction, const btVector3& normal) {
        // Written as a negation so that a NaN fraction is dropped as well. Of two equal fractions
        // in a nearest-hit query, the first reported stays.
        if (!(fraction < cb.m_closestHitFraction)) return;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        // The child index travels in m_triangleIndex, where addSingleResult looks for it. For a
        // standalone box no info is passed, and it reads -1 there.
        info.m_triangleIndex = child;
        btCollisionWorld::LocalRayResult r(obj, child >= 0 ? &info : nullptr, normal, fraction);
        cb.addSingleResult(r, true);
    }

    btVector3 from, to;
    btTransform fromT, toT;
    btCollisionWorld::RayResultCallback& cb;
};
} // namespace

// Box answers and Bullet's answers go to the same callback and share its closest fraction, so the
// nearest hit is found across both kinds.
void detail::RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                     btCollisionWorld::RayResultCallback& callback) {
    BoxRayCallback walk(from, to, callback);
    world.getBroadphase()->rayTest(from, to, walk);
}

namespace {
// Shared by Raycast and RaycastAll. Hits come back nearest first, at most one per collider, or at
// most one altogether when all is false.
std::vector<RaycastHit> Cast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction q, bool all) {
    std::vector<RaycastHit> out;
    PhysicsWorld* w = PhysicsWorld::Current();
    Vector3 dir = direction.normalized();
    // Written as a negation, the distance test also turns away NaN.
    if (!w || dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return out;
    w->SyncIfStructureChanged();
    // An infinite maxDistance becomes 100000 here. Hit distances must be scaled by this len and
    // not by maxDistance: a fraction of 0.0002 is then 20 units.
    float len = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    RayCallback cb(from, to, layerMask, WantTriggers(q), all);
    detail::RayTest(w->world(), from, to, cb);
    // The broadphase hands over objects in no order of distance, so RaycastAll depends on this
    // sort.
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    for (auto& h : cb.hits) {
        RaycastHit r;
        r.distance = h.fraction * len;
        r.point = origin + dir * r.distance;
        r.normal = h.normal;
        r.collider = Ref<Collider>(h.collider);
        Rigidbody* rb = h.collider->handle() ? h.collider->handle()->attached : nullptr;
        r.rigidbody = Ref<Rigidbody>(rb);
        // A collider attached to a rigid body reports the body's transform, which may belong to a
        // parent object; otherwise it reports its own.
        r.transform = Ref<Transform>(rb ? rb->transform() : h.collider->transform());
        out.push_back(std::move(r));
    }
    return out;
}

// Collects the colliders that touch the probe, each listed once however many contact points Bullet
// finds for it.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* probe, int mask, bool triggers)
        : probe(probe), mask(mask), triggers(triggers) {}

    // Bullet's contact test reads the object's pose once this has let it through.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        if (obj->getUserPointer() == nullptr) return false;
        detail::EnsurePosed(obj);
        return true;
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the probe on either side, and the child index must come from the same
        // side as the other object.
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

// The value is kept in the engine's state even when there is no world; an existing world is told
// at once.
void Physics::SetGravity(Vector3 g) {
    State().gravity = g;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    return Read().queriesHitTriggers;
}
// Affects queries that pass UseGlobal, starting with the next one.
void Physics::SetQueriesHitTriggers(bool value) {
    State().queriesHitTriggers = value;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

// On a miss hit is left as the caller passed it, so it should be read after a true result.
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

// Returns an empty list when there is no world. The pointers are not owning, and their order
// carries no meaning.
std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask, QueryTriggerInteraction q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return {};
    w->SyncIfStructureChanged();
    // Negative extents describe the same box: (-1, 2, 0.5) becomes (1, 2, 0.5).
    btBoxShape box(
        ToBt(Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z))));
    // Bullet counts the margin as part of a box's size, so the outer extents stay as given and
    // just the rounding allowance goes.
    box.setMargin(0);
    // A temporary object that is not added to the world. It points at box, which therefore has to
    // live until the contact test is over.
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(ToBt(orientation.normalized()), ToBt(center)));
    OverlapCallback cb(&probe, layerMask, WantTriggers(q));
    w->world().contactTest(&probe, cb);
    return cb.found;
}

// Runs the same full sync that opens FixedStep, for callers who moved transforms and want to query
// before the next step.
void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Sync(true);
}

} // namespace engine
