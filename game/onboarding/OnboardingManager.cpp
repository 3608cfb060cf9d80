#include "game/onboarding/OnboardingManager.h"

#include "engine/core/Log.h"

#include <string>

void OnboardingManager::Awake() {
    // A manager of an earlier scene that has been destroyed counts as none.
    if (!_instance) _instance = engine::Ref<OnboardingManager>(this);
}

void OnboardingManager::ActiveTutorial(int index) {
    if (index < 0 || index >= int(tutorials.size()) || !tutorials[size_t(index)]) {
        engine::Debug::LogWarning("OnboardingManager '" + name() + "': no hint set " + std::to_string(index) +
                                  " (tutorials holds " + std::to_string(tutorials.size()) + ")");
        return;
    }
    isActive = true;
    currentTutorial = index;
    tutorials[size_t(index)]->SetActive(true);
}
