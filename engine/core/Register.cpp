/*
 * Enters the core types in the type registry, each base before the types derived from it, with
 * SetActive and set_enabled as the methods that can be found by name.
 */
#include "engine/core/Register.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterCoreTypes() {
    auto& r = TypeRegistry::Instance();
    r.Record<GameObject>("GameObject").Method("SetActive", &GameObject::SetActive);
    r.Component<Component>("Component");
    r.Component<Transform, Component>("Transform");
    r.Component<Behaviour, Component>("Behaviour").Method("set_enabled", &Behaviour::SetEnabled);
    r.Component<MonoBehaviour, Behaviour>("MonoBehaviour");
}

} // namespace engine
