// OffscreenIndicator: points at the level's goal when it is off screen. The player car makes
// itself the indicator's player when it starts. A toolkit singleton: register it through Init
// (when it wakes, or from an Initializer).
#pragma once

#include "core/singletons/Singleton.h"

class OffscreenIndicator final : public Quellin::Core::Singletons::Singleton<OffscreenIndicator> {
public:
    /// The player vehicle.
    engine::Ref<engine::Transform> player;

    void SetPlayer(engine::Transform* t) { player = t; }
};
