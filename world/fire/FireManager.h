// FireManager: the fires of a fire level. It counts the fires put out and completes the level
// (and stops the fire sound on its object) when the last one is out.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <vector>

class Fire;

class FireManager : public engine::MonoBehaviour {
public:
    /// Fires put out so far.
    int currentFireCount = 0;
    /// The level's fires.
    std::vector<engine::Ref<Fire>> fires;

    /// Counts one fire out; at the last one the level is complete.
    void DecreaseFire();

protected:
    void Awake() override;
};
