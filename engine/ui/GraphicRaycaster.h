// GraphicRaycaster: marks whether a canvas takes part in pointer hit tests. A canvas without
// one is hit-tested (so that a canvas authored without it still works); one carrying a
// disabled raycaster is display only.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GraphicRaycaster : public Behaviour {
public:
    /// Graphics turned to face away from the screen are not hit (kept for scene data; every
    /// screen-space graphic faces the screen).
    bool ignoreReversedGraphics = true;
};

} // namespace engine
