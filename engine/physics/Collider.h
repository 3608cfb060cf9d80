// Collider: a shape on an object. Colliders under a Rigidbody form that body's compound
// shape; the others are static. Triggers report overlaps (OnTrigger*) and do not collide.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

#include <vector>

namespace engine {

class Rigidbody;
struct RaycastHit;

namespace detail {
struct ColliderHandle;
class PhysicsWorld;
} // namespace detail

/// Friction and bounce of a collider's surface (combined as the average of both sides).
struct PhysicsMaterial {
    /// Coulomb friction coefficient, 0..; default 0.6.
    float friction = 0.6f;
    /// 0 = no bounce, 1 = full bounce; default 0.
    float bounciness = 0.0f;
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    /// Reports overlaps through OnTriggerEnter/Stay/Exit instead of colliding.
    bool isTrigger = false;
    PhysicsMaterial material;

    /// The Rigidbody this collider moves with (the nearest in its parents), or nullptr.
    Rigidbody* attachedRigidbody() const;
    /// World-space bounding box (empty at the object's position while outside a world).
    Bounds bounds() const;
    /// Casts a ray against this collider only.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const;

    /// Engine use: the physics world's record of this collider.
    detail::ColliderHandle* handle() const { return _handle; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    detail::ColliderHandle* _handle = nullptr;
};

/// A box; center and size in the object's local space, metres.
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();
};

/// A sphere; radius in metres, scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
};

/// A capsule along a local axis (direction 0 = X, 1 = Y, 2 = Z); height is the full length
/// including the caps, metres.
class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

/// A triangle mesh in the object's local space. Static meshes collide as triangles; on a
/// Rigidbody the mesh collides as its convex hull.
class MeshCollider : public Collider {
public:
    /// Collides as the convex hull even when static.
    bool convex = false;
    /// Replaces the mesh: vertices in local space and three indices per triangle.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<int>& triangles() const { return _triangles; }
    /// Bumped by SetMesh (the world rebuilds the shape).
    int meshVersion() const { return _meshVersion; }

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    int _meshVersion = 0;
};

} // namespace engine
