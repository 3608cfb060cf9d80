// The virtual-camera module's state in an engine: the live cameras, the order they were
// enabled in (it breaks priority ties) and the brains. Internal to engine/vcam.
#pragma once

#include "engine/core/Object.h"

#include <vector>

namespace engine {

class VirtualCamera;
class CameraBrain;

struct VcamState {
    std::vector<Ref<VirtualCamera>> cameras;
    long stampCounter = 0;
    std::vector<Ref<CameraBrain>> brains;

    /// The running engine's state (made on first use).
    static VcamState& Get();
};

} // namespace engine
