/*
 * Enters the two fire components in the engine's type registry under string names, each with its
 * fields and its DecreaseFire method.
 */
#include "world/fire/Register.h"

#include "world/fire/Fire.h"
#include "world/fire/FireManager.h"

#include "engine/core/TypeRegistry.h"

void RegisterFireTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Component<Fire, engine::MonoBehaviour>("Fire")
        .CC_FIELD(Fire, light)
        .CC_FIELD(Fire, firemanager)
        .CC_FIELD(Fire, fireDecreased)
        .Method("DecreaseFire", &Fire::DecreaseFire);
    // DecreaseFire is registered for both types; here it is the counting step, while on Fire it
    // puts one fire out.
    r.Component<FireManager, engine::MonoBehaviour>("FireManager")
        .CC_FIELD(FireManager, currentFireCount)
        .CC_FIELD(FireManager, fires)
        .Method("DecreaseFire", &FireManager::DecreaseFire);
}
