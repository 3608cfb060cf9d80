/*
 * Describes FadeSystem to the type registry; the names FadeIn and FadeOut are bound to the
 * argument-free wrappers, because the public methods take a callback.
 */
#include "core/fade/Register.h"

#include "core/fade/FadeSystem.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

void RegisterFadeTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Component<FadeSystem, Quellin::Core::Singletons::SingletonBase>("FadeSystem")
        .CC_FIELD(FadeSystem, _panel)
        .CC_FIELD(FadeSystem, _fadeSpeed)
        .Method("Splash", &FadeSystem::Splash)
        .Method("FadeIn", &FadeSystem::FadeInPlain)
        .Method("FadeOut", &FadeSystem::FadeOutPlain);
}
