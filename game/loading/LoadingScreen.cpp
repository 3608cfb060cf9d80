/*
 * Runs a scene load as a coroutine: an optional wait, the panel, then a bar update each frame
 * until the operation reports done.
 */
#include "game/loading/LoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

#include <string>

void LoadingScreen::Start() {
    if (useOnStart) StartCoroutine(LoadAsynchronously(startSceneIndex, startDelay));
}

void LoadingScreen::LoadScene(int index, float delay) {
    StartCoroutine(LoadAsynchronously(index, delay));
}

// A progress of 0.45 gives 0.5; 0.9 and above give 1.
float LoadingScreen::FillFor(float progress) {
    return engine::Mathf::Clamp01(progress / 0.9f);
}

engine::Routine LoadingScreen::LoadAsynchronously(int index, float delay) {
    if (delay > 0.0f) co_await engine::WaitForSeconds{delay};
    if (panel) panel->SetActive(true);
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(index);
    _operation = op;
    // The bar is set before the done test, so the final progress is shown too, even when the load
    // is done on the first pass.
    while (true) {
        if (fillBar) fillBar->fillAmount = FillFor(op->progress());
        if (op->isDone()) break;
        co_await engine::NextFrame{};
    }
    // A failed load leaves this scene in place: take the panel down so the player can go on.
    if (op->failed()) {
        engine::Debug::LogError("LoadingScreen: scene " + std::to_string(index) +
                                " did not load: " + op->error());
        if (panel) panel->SetActive(false);
    }
}
