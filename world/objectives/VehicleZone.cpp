/*
 * Overlap tests shared by the vehicle zones, where a single hit on the mask's layers is enough.
 * The start check uses the area's whole size, while the running check takes only the length from
 * the area and the rest from the ZoneBox.
 */
#include "world/objectives/VehicleZone.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace objectives {

bool ZoneStartsOccupied(const Transform& zone, const BoxCollider& area, LayerMask mask) {
    // OverlapBox takes half-extents, so an area of (4, 2, 8) is passed as (2, 1, 4).
    return !Physics::OverlapBox(zone.position(), area.size * 0.5f, Quaternion::identity(), mask).empty();
}

Vector3 ZoneBoxCenter(const Transform& zone, ZoneBox box) {
    return zone.position() + Vector3(0, box.height, 0);
}

Vector3 ZoneBoxHalfExtents(const BoxCollider* area, ZoneBox box) {
    float halfLength = area ? area->size.z * 0.5f : 0.0f;
    return {box.halfWidth, box.halfHeight, halfLength};
}

bool VehicleInZone(const Transform& zone, const BoxCollider* area, ZoneBox box, LayerMask mask) {
    return !Physics::OverlapBox(ZoneBoxCenter(zone, box), ZoneBoxHalfExtents(area, box),
                                Quaternion::identity(), mask)
                .empty();
}

} // namespace objectives
