// The box tests a vehicle zone (a parking spot, a trigger-vehicle zone) makes against the
// player's layers. A zone whose area already holds a body at start counts as occupied and never
// fires; while running it fires the first frame a body is inside its raised test box: centred
// `height` metres above the zone, `halfWidth` across, `halfHeight` up and half the area's length
// along Z. Neither the zone's rotation nor the collider's own centre or scale enters the boxes.
#pragma once

#include "engine/core/Layers.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
class Transform;
} // namespace engine

namespace objectives {

/// A zone's test box, in metres.
struct ZoneBox {
    float height;
    float halfWidth;
    float halfHeight;
};

/// True when a body on mask lies in the area's own box at the zone's position.
bool ZoneStartsOccupied(const engine::Transform& zone, const engine::BoxCollider& area,
                        engine::LayerMask mask);
/// The raised test box's centre and half extents (no area: zero length).
engine::Vector3 ZoneBoxCenter(const engine::Transform& zone, ZoneBox box);
engine::Vector3 ZoneBoxHalfExtents(const engine::BoxCollider* area, ZoneBox box);
/// True when a body on mask is inside the raised test box.
bool VehicleInZone(const engine::Transform& zone, const engine::BoxCollider* area, ZoneBox box,
                   engine::LayerMask mask);

} // namespace objectives
