#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}
const std::string& Component::name() const {
    return _gameObject ? _gameObject->name() : _name;
}
void Component::SetName(std::string name) {
    if (_gameObject)
        _gameObject->SetName(std::move(name));
    else
        _name = std::move(name);
}
const std::string& Component::tag() const {
    return _gameObject->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->CompareTag(tag);
}

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (auto* b = CastTo<MonoBehaviour>(this); b && Engine::Exists()) Engine::Get().BehaviourSwitched(b);
    GameObject::HierarchyChanged();
    Component* self = this;
    if (!_gameObject || !_gameObject->activeInHierarchy() || !awoken()) return;
    if (value && !enabledInHierarchy()) {
        _gameObject->SendEnable(self, true);
    } else if (!value && enabledInHierarchy()) {
        _gameObject->SendEnable(self, false);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

} // namespace engine

namespace engine::detail {

namespace {
struct ClassIds {
    // By type_info address first (one hash of a pointer); a class whose type_info has more
    // than one address (loaded from two libraries) still gets one id through its type_index.
    std::unordered_map<const std::type_info*, uint32_t> byAddress;
    std::unordered_map<std::type_index, uint32_t> ids;
    uint32_t next = 1; // 0: not assigned yet
};
ClassIds& Classes() {
    static ClassIds c;
    return c;
}
} // namespace

CastRow* NewCastRow(void* (*cast)(Component*)) {
    // Never freed: the rows are reached from function statics that outlive every engine.
    auto* row = new CastRow;
    row->cast = cast;
    return row;
}

uint32_t AssignClassId(const Component* c) {
    // Called once the component is fully built (it is being looked up), so typeid sees its
    // concrete class.
    ClassIds& classes = Classes();
    const std::type_info& type = typeid(*c);
    auto known = classes.byAddress.find(&type);
    if (known == classes.byAddress.end()) {
        auto [it, added] = classes.ids.try_emplace(std::type_index(type), classes.next);
        if (added) ++classes.next;
        known = classes.byAddress.emplace(&type, it->second).first;
    }
    c->_classId = known->second;
    return known->second;
}

int32_t ResolveCast(CastRow& row, uint32_t classId, Component* c) {
    if (row.offsets.size() <= classId) row.offsets.resize(classId + 1, kCastUnknown);
    void* p = row.cast(c);
    int32_t off = p ? int32_t(static_cast<char*>(p) - reinterpret_cast<char*>(c)) : kCastNone;
    row.offsets[classId] = off;
    return off;
}

} // namespace engine::detail
