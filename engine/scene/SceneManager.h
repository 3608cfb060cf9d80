// SceneManager: scenes by build index. The build list is assets/scenes/build.json (index 0 =
// Loading, 1 = Game). Loading a scene destroys every object of the loaded scenes (OnDisable,
// OnDestroy) except those kept with DontDestroyOnLoad, then builds the new scene and wakes
// it. A scene file that fails to load leaves the current scene as it is.
//
// The scene system joins the frame loop through hooks: the PlatformEvents phase runs the
// LoadScene requested in the frame before, and the LateUpdateEnd phase advances background
// loads. InstallSceneSystem(engine) adds them; Resources and SceneManager also add them on
// first use, so an explicit call is only needed to make the order obvious.
#pragma once

#include "engine/core/Scene.h"
#include "engine/scene/AsyncOperation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

/// Adds the scene system's hooks to the engine (idempotent).
void InstallSceneSystem(Engine& engine);

/// One entry of the build list.
struct SceneBuildEntry {
    int buildIndex = -1;
    std::string name; ///< the file name without extension ("Game")
    std::string file; ///< the resolved file path
};

class SceneManager {
public:
    /// Loads the scene at the start of the next frame (as the engine the game was written for
    /// does). An unknown index logs an error and changes nothing.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view sceneName);
    /// Starts a background load: the file is read and parsed on a worker thread, checked on
    /// the main thread, and the objects are created when the scene is activated (see
    /// AsyncOperation). Never nullptr; a bad index gives an operation that has failed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view sceneName);

    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
    /// The build list (read once per engine from the first asset root that has scenes/build.json).
    static const std::vector<SceneBuildEntry>& buildScenes();

    /// Loads a scene now, bypassing the frame delay (start-up, tools and tests). Returns false,
    /// with the error logged, when the scene cannot be loaded; the current scene then stays.
    static bool LoadSceneNow(int buildIndex);
};

} // namespace engine
