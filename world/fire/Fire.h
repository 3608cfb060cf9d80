// Fire: one fire of a fire level. Its flames and smoke are the particle systems on its object
// (and its children); water puts it out once: the particles stop, its light dims to dark and the
// level's FireManager counts it.
#pragma once

#include "engine/core/MonoBehaviour.h"

class FireManager;

class Fire : public engine::MonoBehaviour {
public:
    /// Seconds the fire's light takes to go dark.
    static constexpr float kDimSeconds = 1.0f;

    /// The fire's light.
    engine::Ref<engine::GameObject> light;
    /// The level's manager (set by the manager when it wakes).
    engine::Ref<FireManager> firemanager;
    /// The fire is out.
    bool fireDecreased = false;

    /// Puts the fire out; later calls do nothing.
    void DecreaseFire();
};
