// LoadSceneOnStart: loads the scene with build index sceneIndex as soon as it starts. The
// provisional loading scene uses it to go straight on to the game scene.
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {

class LoadSceneOnStart : public MonoBehaviour {
public:
    /// Build index of the scene to load (0 = Loading, 1 = Game).
    int sceneIndex = 1;

protected:
    void Start() override;
};

} // namespace engine
