// LoadingScreen: loads a scene by build index in the background behind a panel with a fill
// bar. The game UI reloads the game scene through it for retry, skip and the next level; with
// useOnStart it loads startSceneIndex by itself when it starts.
//
// The bar shows progress / 0.9, so it is full once the scene has been read (the rest of the
// load is the scene's activation).
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class AsyncOperation;
class Image;
} // namespace engine

class LoadingScreen : public engine::MonoBehaviour {
public:
    // Designer fields.

    /// Load startSceneIndex after startDelay seconds when this component starts.
    bool useOnStart = false;
    int startSceneIndex = 0;
    float startDelay = 0.0f;
    /// The progress bar (a filled image), 0..1.
    engine::Ref<engine::Image> fillBar;
    /// The loading panel, shown when the load begins.
    engine::Ref<engine::GameObject> panel;

    /// Starts the loading sequence (for scene events).
    void LoadScene(int index, float delay);
    /// The loading sequence: wait delay seconds of scaled time, show the panel, load scene
    /// index in the background and follow its progress with the bar until it is done.
    engine::Routine LoadAsynchronously(int index, float delay);

    /// The bar's fill for a load progress (0..1): progress / 0.9, clamped to 0..1.
    static float FillFor(float progress);

    /// The load in progress, or nullptr before one starts.
    const std::shared_ptr<engine::AsyncOperation>& operation() const { return _operation; }

protected:
    void Start() override;

private:
    std::shared_ptr<engine::AsyncOperation> _operation;
};
