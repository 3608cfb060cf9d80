// Instantiate: creates live objects from a template or clones a live object tree. The new
// objects are built suspended, every field is set and every reference resolved, and only
// then do they wake: Awake and OnEnable run in hierarchy order, as at a scene load. The root
// of the copy is named after the original with "(Clone)" appended ("Coin(Clone)"), as in the
// engine the game was written for.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class Component;
class Template;

/// Creates the template's objects under parent (keeping their local pose) or, without a
/// parent, at the root of the active scene. Returns the root; nullptr (and a logged error)
/// for an empty or failed template.
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Template>& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Template>& tmpl, Transform* parent = nullptr);
/// As above, with the root placed at a world position and rotation.
GameObject* Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Template>& tmpl, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Template>& tmpl, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

/// Clones a live object tree: every registered component with its serialised fields.
/// References between objects of the cloned tree point at the clones; references that leave
/// the tree stay as they are. Without a parent the clone keeps the original's world pose.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

namespace detail {
/// Clones the component's object; returns the clone's matching component.
Component* InstantiateComponent(Component* original, Transform* parent);
} // namespace detail

/// Clones the component's game object and returns the matching component of the clone.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(T* original, Transform* parent = nullptr) {
    return static_cast<T*>(detail::InstantiateComponent(original, parent));
}

} // namespace engine
