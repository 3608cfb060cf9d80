// ColliderSetter: a level-building tool. SetCollider folds negative scales into box
// colliders: a transform mirrored by a negative scale gets the absolute scale, the box's size
// takes the scale's magnitude and its centre the sign, so the collider covers the same space
// without a mirrored transform. Run from `cockpit-city --tool ColliderSetter TEMPLATE`.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <vector>

namespace engine {
class BoxCollider;
}

class ColliderSetter : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::BoxCollider>> boxColliders;

    /// For each collider whose transform has a negative scale component: scale ← |scale|,
    /// size ← |old scale × size|, centre ← old scale × centre (componentwise). Colliders with
    /// no negative scale are left alone.
    void SetCollider();
};
