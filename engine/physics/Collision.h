// What a behaviour receives in OnCollisionEnter/Stay/Exit: the other side of the contact.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    /// World-space point of contact.
    Vector3 point;
    /// Unit normal pointing out of the other collider towards the receiver.
    Vector3 normal;
    /// Signed distance between the shapes at this point, metres (negative: penetrating).
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    /// The collider that was hit (the other side).
    Ref<Collider> collider;
    /// Its rigid body, when it has one.
    Ref<Rigidbody> rigidbody;
    /// The other collider's game object.
    Ref<GameObject> gameObject;
    /// The other side's rigid-body transform, or the collider's own when it has no body.
    Ref<Transform> transform;
    /// Velocity of the other side relative to the receiver, m/s, as the contact began
    /// (before the solver separated the two).
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;

    int contactCount() const { return int(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(size_t(i)); }
};

} // namespace engine
