/*
 * Hands control to the scene manager once the component starts.
 */
#include "engine/scene/LoadSceneOnStart.h"

#include "engine/scene/SceneManager.h"

namespace engine {

void LoadSceneOnStart::Start() {
    SceneManager::LoadScene(sceneIndex);
}

} // namespace engine
