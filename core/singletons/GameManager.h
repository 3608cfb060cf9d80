// GameManager: the game scene's frame-rate manager: 60 frames per second, vertical sync 1.
#pragma once

#include "core/singletons/Singleton.h"

class GameManager final : public Quellin::Core::Singletons::Singleton<GameManager> {
public:
    /// Target frame rate set on initialisation (frames per second).
    static constexpr int kTargetFrameRate = 60;

    void Init() override;
};
