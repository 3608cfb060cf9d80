/*
 * Makes the scene folder's component and its editable field known to the type registry.
 */
#include "engine/scene/Register.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/LoadSceneOnStart.h"

namespace engine {

void RegisterSceneTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<LoadSceneOnStart, MonoBehaviour>("LoadSceneOnStart").CC_FIELD(LoadSceneOnStart, sceneIndex);
}

} // namespace engine
