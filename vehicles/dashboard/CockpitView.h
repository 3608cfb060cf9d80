// CockpitView: draws a dashboard over the world instead of in it. The dashboard hangs a few
// metres in front of the camera, so anything of the world nearer than that (a wall the car
// backs up to, the goal's glow around a parked car) would cut into it. At Awake this moves
// the object and everything under it (inactive children and model parts included) onto the
// cockpit layer, which the main camera leaves out and the cockpit camera alone draws after the
// world, on a cleared depth buffer. Its meshes neither cast nor receive the sun's shadows, so
// the cockpit camera never draws a shadow map of its own.
//
// Put it on the root of each vehicle's dashboard; objects added under it later need
// Apply() again.
#pragma once

#include "engine/core/MonoBehaviour.h"

class CockpitView : public engine::MonoBehaviour {
public:
    /// The layer the cockpit camera draws ("Cockpit").
    static constexpr int kLayer = 9;

    /// Moves the tree under this object onto the cockpit layer now.
    void Apply();

protected:
    void Awake() override;
};
