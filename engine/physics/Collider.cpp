/*
 * Ties colliders to the current physics world and answers questions about a single one. Enabling
 * and disabling add and remove the collider; bounds and Raycast then sync the world, take shape
 * and pose from the handle, and let Bullet do the geometry. A collider without a usable handle
 * yields an empty box or no hit.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

Collider::~Collider() {
    // Covers a collider destroyed while it still has a handle; the world may already be gone by
    // then.
    if (_handle)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(this);
}

// The search starts at the collider's own object, so a Rigidbody there wins over one on a parent.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

namespace {
// The collider's shape and world pose, when it is in a world.
bool ShapeAndPose(const detail::ColliderHandle* h, const btCollisionShape*& shape, btTransform& pose) {
    if (!h || !h->shape) return false;
    shape = h->shape.get();
    // A collider with its own collision object has its world pose there. One inside a compound has
    // only a pose relative to the body, so the two transforms are multiplied, body first.
    if (h->object) {
        pose = h->object->getWorldTransform();
        return true;
    }
    if (h->body && h->body->compound && h->childIndex >= 0) {
        detail::EnsurePosed(*h->body);
        pose = h->body->body->getWorldTransform() * h->body->compound->getChildTransform(h->childIndex);
        return true;
    }
    return false;
}
} // namespace

Bounds Collider::bounds() const {
    // Syncing comes before the handle is read, so added or removed colliders are taken into
    // account.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncIfStructureChanged();
    const btCollisionShape* shape = nullptr;
    btTransform pose;
    if (!ShapeAndPose(_handle, shape, pose)) return Bounds(transform()->position(), Vector3::zero());
    btVector3 lo, hi;
    shape->getAabb(pose, lo, hi);
    Vector3 mn = FromBt(lo), mx = FromBt(hi);
    return Bounds((mn + mx) * 0.5f, mx - mn);
}

bool Collider::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const {
    const btCollisionShape* shape = nullptr;
    btTransform pose;
    Vector3 dir = direction.normalized();
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncIfStructureChanged();
    // Written as !(maxDistance > 0) so that NaN is rejected along with zero and negative
    // distances.
    if (!ShapeAndPose(_handle, shape, pose) || dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    // Bullet needs a finite end point, so an infinite maxDistance becomes 100000 metres.
    float len = std::min(maxDistance, 1.0e5f);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    // A temporary object carries the shape and pose, which lets a compound's child be tested
    // alone.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(shape));
    probe.setWorldTransform(pose);
    btTransform rayFrom(btQuaternion::getIdentity(), from), rayTo(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(rayFrom, rayTo, &probe, shape, pose, cb);
    if (!cb.hasHit()) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
    // The fraction runs from 0 to 1 along the ray: 0.25 of a 40 metre ray is 10 metres.
    hit.distance = float(cb.m_closestHitFraction) * len;
    hit.collider = Ref<Collider>(const_cast<Collider*>(this));
    Rigidbody* rb = attachedRigidbody();
    hit.rigidbody = Ref<Rigidbody>(rb);
    hit.transform = Ref<Transform>(rb ? rb->transform() : transform());
    return true;
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    // The new version number is how a change of mesh is noticed.
    ++_meshVersion;
}

} // namespace engine
