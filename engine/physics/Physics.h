// Physics: the scene-wide queries (ray casts, overlap tests) and settings of the physics
// world. The world itself is a subsystem installed into the engine with InstallPhysics (see
// PhysicsModule.h); without it queries find nothing.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    /// World-space point where the ray met the collider.
    Vector3 point;
    /// Surface normal at the point (unit length, facing the ray's origin side).
    Vector3 normal;
    /// Metres from the ray's origin.
    float distance = 0.0f;
    Ref<Collider> collider;
    /// The collider's rigid body, when it has one.
    Ref<Rigidbody> rigidbody;
    /// The rigid body's transform, or the collider's when it has no body.
    Ref<Transform> transform;
};

class Physics {
public:
    /// Every layer except layer 2 ("Ignore Raycast").
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr int AllLayers = -1;

    /// Gravity in m/s²; default (0, -9.81, 0).
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    /// Whether queries with UseGlobal report triggers; default true.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    /// Whether a ray from origin along direction hits a collider of layerMask within
    /// maxDistance metres. The direction need not be unit length (a zero one hits nothing).
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above; hit receives the closest hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The same along a Ray (camera picking).
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }
    /// Every collider the ray passes through (one hit each), nearest first.
    static std::vector<RaycastHit>
    RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
               int layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The colliders of layerMask that touch or overlap the box (half extents in metres).
    /// The pointers are valid until objects are destroyed; keep Refs to hold on to them.
    static std::vector<Collider*>
    OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
               int layerMask = AllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Brings the world up to date with colliders and transforms changed since the last
    /// step. Queries take in added and removed colliders themselves; a pose set by code
    /// reaches the world at the next fixed step, or at once through this call.
    static void SyncTransforms();
};

} // namespace engine
