#include "game/onboarding/Register.h"

#include "game/onboarding/OnboardingManager.h"

#include "engine/core/TypeRegistry.h"

void RegisterOnboardingTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Component<OnboardingManager, engine::MonoBehaviour>("OnboardingManager")
        .CC_FIELD(OnboardingManager, tutorials)
        .Method("ActiveTutorial", &OnboardingManager::ActiveTutorial);
}
