// Component: a piece of behaviour or data attached to a game object. Behaviour adds the
// enabled switch. The lifecycle callbacks declared here are the ones every component may
// need (engine components such as bodies and renderers use them to join their systems);
// MonoBehaviour (MonoBehaviour.h) adds the per-frame callbacks.
#pragma once

#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    /// Whether the component counts as switched on by itself (Behaviour: its enabled flag).
    virtual bool IsEnabledSelf() const { return true; }
    /// Awake has run (the object has been active in the hierarchy at least once).
    bool awoken() const { return _awoken; }
    /// OnEnable has run and OnDisable has not run since.
    bool enabledInHierarchy() const { return _onEnableSent; }
    /// The small id of the component's concrete class (see ComponentCast.h).
    uint32_t classId() const { return _classId ? _classId : detail::AssignClassId(this); }

protected:
    friend class GameObject;
    friend class Engine;

    /// Once, when the object is first active in the hierarchy (even if the behaviour is disabled).
    virtual void Awake() {}
    /// When the component becomes active and enabled.
    virtual void OnEnable() {}
    /// When the component stops being active and enabled (also before destruction).
    virtual void OnDisable() {}
    /// On destruction, for components whose Awake ran.
    virtual void OnDestroy() {}

    GameObject* _gameObject = nullptr;

private:
    friend uint32_t detail::AssignClassId(const Component* c);
    bool _awoken = false;
    bool _onEnableSent = false;
    mutable uint32_t _classId = 0;
};

template <class T> T* CastTo(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        detail::CastRow& row = detail::CastRowOf<T>();
        uint32_t id = c->classId();
        int32_t off = id < row.offsets.size() ? row.offsets[id] : detail::kCastUnknown;
        if (off == detail::kCastUnknown) off = detail::ResolveCast(row, id, c);
        if (off == detail::kCastNone) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
    }
}

class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return _enabled; }
    /// Enabled, on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

private:
    bool _enabled = true;
};

} // namespace engine
