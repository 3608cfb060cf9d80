// OnboardingManager: the hints of a tutorial level. Each entry of tutorials is one hint set,
// an object shown by ActiveTutorial.
//
// The first live OnboardingManager to wake registers as Instance; a later one leaves it in
// place.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <vector>

class OnboardingManager : public engine::MonoBehaviour {
public:
    /// The registered onboarding manager, or nullptr.
    static OnboardingManager* Instance() { return _instance.get(); }

    /// The hint sets, by number.
    std::vector<engine::Ref<engine::GameObject>> tutorials;

    /// A hint set is showing, and its number.
    bool isActive = false;
    int currentTutorial = 0;

    /// Shows hint set index (sets shown earlier stay as they are). An index without a set is
    /// reported and shows nothing.
    void ActiveTutorial(int index);

protected:
    void Awake() override;

private:
    static inline engine::Ref<OnboardingManager> _instance;
};
