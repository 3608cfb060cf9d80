// SurfaceWalker: keeps an object standing on the ground every physics step. A ray straight
// down finds the ground: the object is lifted or lowered to surfaceOffset above the hit and
// turned so its up direction is the surface normal. Without ground below, two sideways rays
// along the world x axis keep it surfaceOffset off walls on either side; only the world x
// coordinate is corrected there.
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/MonoBehaviour.h"

class SurfaceWalker : public engine::MonoBehaviour {
public:
    /// Reach of the downward ray, metres.
    float groundRaycastDistance = 1.0f;
    /// Gap kept between the object and the surface, metres.
    float surfaceOffset = 0.1f;
    /// Reach of the sideways rays, metres.
    float sideRaycastDistance = 0.5f;
    /// The layers that count as ground or walls.
    engine::LayerMask groundLayer;

protected:
    void FixedUpdate() override;
};
