/*
 * Registers the hint types, so that hint sets and pointers can be set up as data and the two
 * tutorial methods called by name.
 */
#include "game/onboarding/Register.h"

#include "game/onboarding/HintPointer.h"
#include "game/onboarding/OnboardingManager.h"

#include "engine/core/TypeRegistry.h"

void RegisterOnboardingTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Record<Tutorials>("Tutorials").CC_FIELD(Tutorials, objects);
    r.Component<OnboardingManager, engine::MonoBehaviour>("OnboardingManager")
        .CC_FIELD(OnboardingManager, isActive)
        .CC_FIELD(OnboardingManager, tutorials)
        .CC_FIELD(OnboardingManager, currentTutorial)
        .Method("ActiveTutorial", &OnboardingManager::ActiveTutorial)
        .Method("DeActiveTutorial", &OnboardingManager::DeActiveTutorial);
    // The target itself is not registered: HintPointer finds it from targetName at run time.
    r.Component<HintPointer, engine::MonoBehaviour>("HintPointer")
        .CC_FIELD(HintPointer, targetName)
        .CC_FIELD(HintPointer, offset);
}
