#include "world/splines/SurfaceWalker.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

using namespace engine;

void SurfaceWalker::FixedUpdate() {
    Transform* t = transform();
    RaycastHit hit;
    if (Physics::Raycast(t->position(), Vector3::down(), hit, groundRaycastDistance, groundLayer)) {
        Vector3 p = t->position();
        t->SetPosition({p.x, hit.point.y + surfaceOffset, p.z});
        // The turn that carries the current up onto the normal becomes the whole rotation: on
        // flat ground an upright walker ends at identity, whatever its heading was.
        t->SetRotation(Quaternion::FromToRotation(t->up(), hit.normal));
        return;
    }
    // The side rays start half their reach out along the object's own right, but look along
    // the world x axis, and only world x is corrected.
    const float half = sideRaycastDistance * 0.5f;
    if (Physics::Raycast(t->position() + t->right() * half, Vector3::left(), hit, sideRaycastDistance,
                         groundLayer)) {
        Vector3 p = t->position();
        t->SetPosition({hit.point.x + surfaceOffset, p.y, p.z});
    }
    if (Physics::Raycast(t->position() - t->right() * half, Vector3::right(), hit, sideRaycastDistance,
                         groundLayer)) {
        Vector3 p = t->position();
        t->SetPosition({hit.point.x - surfaceOffset, p.y, p.z});
    }
}
