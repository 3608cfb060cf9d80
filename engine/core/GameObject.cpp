#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

GameObject::GameObject(std::string name, bool suspended) : _suspended(suspended) {
    _name = std::move(name);
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    t->_gameObject = this;
    _components.push_back(std::move(t));
    // Most objects carry a few components: one allocation for their ids instead of a
    // growth step per component.
    _componentClasses.reserve(4);
    _componentClasses.push_back(_transform->classId());
}

GameObject::~GameObject() = default;

GameObject* GameObject::Make(std::string name, Transform* parent, bool suspended) {
    // The constructor is private so that every object is registered with the engine.
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), suspended));
    GameObject* raw = go.get();
    Engine::Get().Register(std::move(go));
    if (parent)
        raw->transform()->SetParent(parent, false);
    else
        raw->RefreshActive();
    return raw;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Make(std::move(name), parent, false);
}

GameObject* GameObject::CreateSuspended(std::string name, Transform* parent) {
    return Make(std::move(name), parent, true);
}

void GameObject::SetLayer(int layer) {
    ENGINE_ASSERT(layer >= 0 && layer < 32, "a layer is 0..31");
    _layer = layer;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    RefreshActive();
}

void GameObject::Resume() {
    if (!_suspended) return;
    _suspended = false;
    RefreshActive();
}

void GameObject::ResumeAll(const std::vector<GameObject*>& roots) {
    std::vector<Ref<GameObject>> changed;
    for (GameObject* r : roots)
        if (r && r->_suspended) {
            r->_suspended = false;
            r->MarkActive(changed);
        }
    RunActivation(changed);
}

// An activation change is made in two passes, as in the engine the game was written for:
// first the whole subtree takes its new activeInHierarchy, then the callbacks run parents
// first. So a parent's Awake or OnEnable already sees its children active (and finds them
// with GetComponentInChildren), and a parent's OnDisable sees them inactive.
void GameObject::RefreshActive() {
    std::vector<Ref<GameObject>> changed;
    MarkActive(changed);
    RunActivation(changed);
}

void GameObject::MarkActive(std::vector<Ref<GameObject>>& changed) {
    Transform* p = _transform->parent();
    bool parentActive = p ? p->gameObject()->_activeInHierarchy : true;
    bool now = _activeSelf && parentActive && !_suspended && !_dying;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    BehavioursSwitched();
    HierarchyChanged();
    changed.emplace_back(this);
    for (Transform* c : _transform->children())
        c->gameObject()->MarkActive(changed);
}

void GameObject::RunActivation(const std::vector<Ref<GameObject>>& changed) {
    // Callbacks may destroy objects (the Refs skip them) or switch them again; a switch made
    // meanwhile has run its own callbacks, and running the current state's once more is a
    // no-op, since Awake and OnEnable/OnDisable are recorded per component.
    for (const Ref<GameObject>& r : changed) {
        GameObject* g = r.get();
        if (!g || g->_dying) continue;
        if (g->_activeInHierarchy)
            g->ActivateComponents();
        else
            g->DeactivateComponents();
    }
}

void GameObject::BehavioursSwitched() {
    Engine& engine = Engine::Get();
    for (const auto& c : _components)
        if (auto* b = CastTo<MonoBehaviour>(c.get())) engine.BehaviourSwitched(b);
}

void GameObject::SendEnable(Component* c, bool on) {
    c->_onEnableSent = on;
    if (on)
        Engine::SafeCall("OnEnable", [c] { c->OnEnable(); });
    else
        Engine::SafeCall("OnDisable", [c] { c->OnDisable(); });
}

void GameObject::ActivateComponents() {
    // Per component: Awake (once), then OnEnable when enabled. Stops if a callback
    // deactivates or destroys the object meanwhile (the life token outlives it).
    auto life = lifeToken();
    for (size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
        Component* c = _components[i].get();
        if (!c->_awoken) {
            c->_awoken = true;
            Engine::SafeCall("Awake", [c] { c->Awake(); });
            if (!life->alive) return;
            if (!_activeInHierarchy || i >= _components.size() || _components[i].get() != c) continue;
        }
        if (c->IsEnabledSelf() && !c->_onEnableSent) {
            SendEnable(c, true);
            if (!life->alive) return;
        }
    }
}

void GameObject::DeactivateComponents() {
    auto life = lifeToken();
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_onEnableSent) {
            SendEnable(c, false);
            if (!life->alive) return;
            if (i >= _components.size() || _components[i].get() != c) continue;
        }
        if (auto* b = CastTo<MonoBehaviour>(c)) b->StopAllCoroutines();
    }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    return Attach(std::move(component), detail::kAllFramePhases);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, uint8_t framePhases) {
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    _componentClasses.push_back(c->classId());
    HierarchyChanged();
    if (auto* b = CastTo<MonoBehaviour>(c)) Engine::Get().RegisterBehaviour(b, framePhases);
    if (_activeInHierarchy) {
        // Awake may destroy the component or its object; c is then returned but not read.
        auto life = lifeToken(), componentLife = c->lifeToken();
        c->_awoken = true;
        Engine::SafeCall("Awake", [c] { c->Awake(); });
        if (life->alive && componentLife->alive && _activeInHierarchy && c->IsEnabledSelf() &&
            !c->_onEnableSent)
            SendEnable(c, true);
    }
    return c;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = _transform;
    t->_gameObject = this;
    t->TakeOver(*old);
    _transform = t.get();
    _componentClasses[0] = t->classId();
    HierarchyChanged();
    _components[0] = std::move(t);
}

void GameObject::SendMessage(std::string_view method) {
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        const TypeInfo* info = TypeRegistry::Instance().Of(*c);
        const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
        if (m && m->arg == ArgKind::None) Engine::SafeCall("SendMessage", [&] { m->call(c, MethodArg{}); });
    }
}

std::vector<GameObject*> GameObject::AllObjects() {
    return Engine::Get().AllObjects();
}

GameObject* GameObject::Find(std::string_view name) {
    size_t slash = name.find('/');
    if (slash == std::string_view::npos) {
        for (GameObject* g : AllObjects())
            if (g->_activeInHierarchy && g->name() == name) return g;
        return nullptr;
    }
    bool rootOnly = slash == 0;
    if (rootOnly) {
        name.remove_prefix(1);
        slash = name.find('/');
    }
    std::string_view first = name.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
    for (GameObject* g : AllObjects()) {
        if (!g->_activeInHierarchy || g->name() != first) continue;
        if (rootOnly && g->_transform->parent()) continue;
        if (rest.empty()) return g;
        Transform* t = g->_transform->Find(rest);
        if (t && t->gameObject()->_activeInHierarchy) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* g : AllObjects())
        if (g->_activeInHierarchy && g->_tag == tag) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* g : AllObjects())
        if (g->_activeInHierarchy && g->_tag == tag) out.push_back(g);
    return out;
}

namespace detail {
const std::vector<Transform*>& ChildTransformsOf(const GameObject* go) {
    return go->transform()->children();
}
GameObject* GameObjectOf(const Transform* t) {
    return t->gameObject();
}
GameObject* ParentOf(const GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}
} // namespace detail

} // namespace engine
