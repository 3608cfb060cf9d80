// Particle collisions through the physics world's ray casts: a particle's move from one
// frame to the next is a short ray; the first solid collider it meets is what it strikes.
// Trigger colliders are passed through, as particles do not collide with triggers.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void UsePhysicsForParticleCollisions() {
    ParticleSystem::SetCollisionQuery([](Vector3 from, Vector3 to, int layerMask, ParticleHit& out) {
        Vector3 d = to - from;
        float length = d.magnitude();
        if (length <= 0.0f) return false;
        RaycastHit hit;
        if (!Physics::Raycast(from, d / length, hit, length, layerMask, QueryTriggerInteraction::Ignore))
            return false;
        out.point = hit.point;
        out.normal = hit.normal;
        out.object = hit.collider ? hit.collider->gameObject() : nullptr;
        return true;
    });
}

} // namespace engine
