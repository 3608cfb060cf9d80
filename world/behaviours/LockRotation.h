// LockRotation: pins an object's local pose once SetStartPos has recorded it (a level event
// list calls it). Every frame after that, the local Euler angles and local position are put
// back, so nothing moves the object relative to its parent; the parent still carries it.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

class LockRotation : public engine::MonoBehaviour {
public:
    /// Local Euler angles kept, degrees.
    engine::Vector3 startRotation;
    /// Local position kept, metres.
    engine::Vector3 startPos;
    /// Pinning is on.
    bool lockPos = false;

    /// Records the current local pose and starts pinning.
    void SetStartPos();

protected:
    void Update() override;
};
