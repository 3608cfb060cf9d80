/*
 * Registers one component with the shared registry, naming SingletonBase as its base and exposing
 * both of its public flags as fields.
 */
#include "game/analytics/Register.h"

#include "game/analytics/GameProgressionEvents.h"

#include "engine/core/TypeRegistry.h"

void RegisterAnalyticsTypes() {
    using Quellin::Core::Singletons::SingletonBase;
    auto& r = engine::TypeRegistry::Instance();
    r.Component<GameProgressionEvents, SingletonBase>("GameProgressionEvents")
        .CC_FIELD(GameProgressionEvents, oldLevelOrder)
        .CC_FIELD(GameProgressionEvents, testing);
}
