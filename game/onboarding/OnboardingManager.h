// OnboardingManager: the hints of a tutorial level. Each entry of tutorials is one numbered
// hint set (hands, arrows, texts); gameplay asks for a set by its number with ActiveTutorial,
// and the next press on the screen hides it again.
//
// Set numbers the game asks for: the index of the level record in use (level set-up of a
// record with tutorialLevel), 3 (the crane's controls switch over) and 4 (the crane first
// finds a wreck under its jaw).
//
// The first live OnboardingManager to wake registers as Instance; a later one leaves it in
// place.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <vector>

/// One hint set: the objects shown and hidden together.
struct Tutorials {
    std::vector<engine::Ref<engine::GameObject>> objects;
};

class OnboardingManager : public engine::MonoBehaviour {
public:
    /// The registered onboarding manager, or nullptr.
    static OnboardingManager* Instance() { return _instance.get(); }

    /// A hint set is showing.
    bool isActive = false;
    /// The hint sets, by number.
    std::vector<Tutorials> tutorials;
    /// The number of the set shown last.
    int currentTutorial = 0;

    /// Shows every object of hint set index, in list order (sets shown earlier stay as they
    /// are). An index without a set is reported and shows nothing.
    void ActiveTutorial(int index);
    /// Hides the set shown last when the primary pointer (first touch or left mouse button)
    /// went down in this frame, unless that press was under way when the set was shown. Runs every
    /// frame.
    void DeActiveTutorial();

protected:
    void Awake() override;
    void Update() override { DeActiveTutorial(); }

private:
    static inline engine::Ref<OnboardingManager> _instance;
    /// The last set was shown during a press that began in this frame; that press does not
    /// hide it.
    bool _spareThisPress = false;
};
