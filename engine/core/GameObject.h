// GameObject: a node of the scene tree. It owns its components (the Transform first), has a
// name, tag and layer, and an active switch that cascades through its children.
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MonoBehaviour;

namespace detail {
/// The frame methods a behaviour class has its own of, as bits (MonoBehaviour.h defines it).
template <class T> struct FramePhasesOf;
/// Every frame method: what a behaviour of a class not known at compile time is given.
inline constexpr uint8_t kAllFramePhases = 0xF;
} // namespace detail

class GameObject final : public Object {
public:
    /// Creates an active object at the root of the active scene, or under parent.
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    /// Creates an object that stays inactive, with no Awake, until Resume() (used by loaders
    /// so that a whole tree is built before any component wakes).
    static GameObject* CreateSuspended(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return _transform; }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// 0..31.
    int layer() const { return _layer; }
    void SetLayer(int layer);
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);
    /// Leaves the object out of hierarchy views (debug console, dumps); no effect on behaviour.
    bool hideInHierarchy = false;
    /// The scene the object belongs to (a handle; see Engine::scene()).
    int sceneHandle() const { return _sceneHandle; }
    bool suspended() const { return _suspended; }
    /// Ends a CreateSuspended construction: the tree wakes as if it had just been activated.
    void Resume();
    /// Resumes several suspended roots as one activation (a scene load): every object of
    /// every root is active in the hierarchy before the first Awake runs.
    static void ResumeAll(const std::vector<GameObject*>& roots);

    template <class T> T* AddComponent();
    /// Attaches a component built elsewhere; runs Awake and OnEnable now when active.
    Component* AttachComponent(std::unique_ptr<Component> component);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    /// Index of the first component at or after from that is a T, with its T part in p; -1
    /// when there is none (the scan behind the GetComponent family).
    template <class T> int FindComponentFrom(size_t from, T*& p) const;

    /// The first active object with that name ("A/B" walks down from a root named A).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    /// Every live object in creation order (engine use and tools).
    static std::vector<GameObject*> AllObjects();
    /// Changes whenever a component is added or removed, an object is destroyed, re-parented,
    /// activated or deactivated, or a behaviour switched: what a lookup cached against it
    /// found still holds while it reads the same.
    static uint64_t hierarchyVersion() { return s_hierarchyVersion; }

    void SendMessage(std::string_view method);

private:
    friend class Engine;
    friend class Transform;
    static void HierarchyChanged() { ++s_hierarchyVersion; }
    inline static uint64_t s_hierarchyVersion = 1;
    GameObject(std::string name, bool suspended);
    static GameObject* Make(std::string name, Transform* parent, bool suspended);
    void ReplaceTransform(std::unique_ptr<Transform> t);
    /// AttachComponent, with the frame methods of the component's class when it is a
    /// behaviour (detail::FramePhasesOf).
    Component* Attach(std::unique_ptr<Component> component, uint8_t framePhases);
    /// Recomputes activeInHierarchy from the parent and runs the callbacks for a change.
    void RefreshActive();
    /// Sets activeInHierarchy from the parent here and, on a change, through the subtree;
    /// appends the objects that changed, parents first.
    void MarkActive(std::vector<Ref<GameObject>>& changed);
    /// Runs Awake/OnEnable or OnDisable on the marked objects, parents first.
    static void RunActivation(const std::vector<Ref<GameObject>>& changed);
    void ActivateComponents();
    friend class Behaviour;
    /// Runs OnEnable (on) or OnDisable for one component and records it.
    void SendEnable(Component* c, bool on);
    void DeactivateComponents();
    /// Tells the engine that the behaviours here may have started or stopped running (the
    /// object's activeInHierarchy changed).
    void BehavioursSwitched();

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    /// The class id of each component, in the same order (lookups scan this, not the objects).
    std::vector<uint32_t> _componentClasses;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _suspended = false;
    bool _dying = false;
    int _sceneHandle = 0;
    int _slot = -1;
};

// ---- templates ----

template <class T> T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must be a Component");
    if constexpr (std::is_base_of_v<Transform, T>) {
        auto t = std::make_unique<T>();
        T* raw = t.get();
        ReplaceTransform(std::move(t));
        return raw;
    } else if constexpr (std::is_base_of_v<MonoBehaviour, T>) {
        return static_cast<T*>(Attach(std::make_unique<T>(), detail::FramePhasesOf<T>::value));
    } else {
        return static_cast<T*>(AttachComponent(std::make_unique<T>()));
    }
}

template <class T> int GameObject::FindComponentFrom(size_t from, T*& p) const {
    if constexpr (std::is_base_of_v<T, Component>) {
        if (from >= _components.size()) return -1;
        p = _components[from].get();
        return int(from);
    } else {
        detail::CastRow& row = detail::CastRowOf<T>();
        const size_t n = _componentClasses.size();
        for (size_t i = from; i < n; ++i) {
            uint32_t id = _componentClasses[i];
            int32_t off = id < row.offsets.size() ? row.offsets[id] : detail::kCastUnknown;
            if (off == detail::kCastUnknown) off = detail::ResolveCast(row, id, _components[i].get());
            if (off != detail::kCastNone) {
                p = reinterpret_cast<T*>(reinterpret_cast<char*>(_components[i].get()) + off);
                return int(i);
            }
        }
        return -1;
    }
}

template <class T> T* GameObject::GetComponent() const {
    T* p = nullptr;
    return FindComponentFrom<T>(0, p) >= 0 ? p : nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    T* p = nullptr;
    for (int i = FindComponentFrom<T>(0, p); i >= 0; i = FindComponentFrom<T>(size_t(i) + 1, p))
        out.push_back(p);
    return out;
}

namespace detail {
/// The hierarchy seen from GameObject.h (Transform is only declared here).
const std::vector<Transform*>& ChildTransformsOf(const GameObject* go);
GameObject* GameObjectOf(const Transform* t);
GameObject* ParentOf(const GameObject* go);

template <class T> void CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !go->activeInHierarchy()) return;
    T* p = nullptr;
    for (int i = go->FindComponentFrom<T>(0, p); i >= 0; i = go->FindComponentFrom<T>(size_t(i) + 1, p))
        out.push_back(p);
    for (Transform* child : ChildTransformsOf(go))
        CollectInChildren<T>(GameObjectOf(child), includeInactive, out);
}
} // namespace detail

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (Transform* child : detail::ChildTransformsOf(this))
        if (T* p = detail::GameObjectOf(child)->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    detail::CollectInChildren<T>(this, includeInactive, out);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = detail::ParentOf(g))
        if (T* p = g->GetComponent<T>()) return p;
    return nullptr;
}

template <class T> T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* g : AllObjects()) {
        if (!includeInactive && !g->activeInHierarchy()) continue;
        if (T* p = g->GetComponent<T>()) return p;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* g : AllObjects()) {
        if (!includeInactive && !g->activeInHierarchy()) continue;
        for (T* p : g->GetComponents<T>())
            out.push_back(p);
    }
    return out;
}

template <class T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool inactive) const {
    return _gameObject->GetComponentInChildren<T>(inactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inactive) const {
    return _gameObject->GetComponentsInChildren<T>(inactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

/// Shorthand used across the game: the first object of type T in the loaded scenes.
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return GameObject::FindObjectOfType<T>(includeInactive);
}

} // namespace engine
