#include "game/onboarding/OnboardingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <string>

namespace {

/// The primary pointer (first touch or left mouse button) went down in this frame.
bool PrimaryPressBegan() {
    using engine::Input;
    return Input::GetMouseButtonDown(0) ||
           (Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began);
}

} // namespace

void OnboardingManager::Awake() {
    // A manager of an earlier scene that has been destroyed counts as none.
    if (!_instance) _instance = engine::Ref<OnboardingManager>(this);
}

void OnboardingManager::ActiveTutorial(int index) {
    if (index < 0 || index >= int(tutorials.size())) {
        engine::Debug::LogWarning("OnboardingManager '" + name() + "': no hint set " + std::to_string(index) +
                                  " (tutorials holds " + std::to_string(tutorials.size()) + ")");
        return;
    }
    isActive = true;
    currentTutorial = index;
    // The press that made gameplay ask for a set (a tap that switched the crane's controls)
    // must not hide it again: the player would never see it.
    _spareThisPress = PrimaryPressBegan();
    for (auto& object : tutorials[size_t(index)].objects)
        if (object) object->SetActive(true);
}

void OnboardingManager::DeActiveTutorial() {
    if (!isActive) return;
    bool pressed = PrimaryPressBegan();
    bool spare = _spareThisPress;
    _spareThisPress = false;
    if (!pressed || spare) return;
    isActive = false;
    // currentTutorial was checked when the set was shown; the list is designer data and does
    // not change while the level runs.
    if (currentTutorial < 0 || currentTutorial >= int(tutorials.size())) return;
    for (auto& object : tutorials[size_t(currentTutorial)].objects)
        if (object) object->SetActive(false);
}
