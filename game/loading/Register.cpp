/*
 * Makes LoadingScreen known to the type registry with its designer fields; the running operation
 * stays out, since it exists only during a load.
 */
#include "game/loading/Register.h"

#include "game/loading/LoadingScreen.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

void RegisterLoadingTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Component<LoadingScreen, engine::MonoBehaviour>("LoadingScreen")
        .CC_FIELD(LoadingScreen, useOnStart)
        .CC_FIELD(LoadingScreen, startSceneIndex)
        .CC_FIELD(LoadingScreen, startDelay)
        .CC_FIELD(LoadingScreen, fillBar)
        .CC_FIELD(LoadingScreen, panel);
}
