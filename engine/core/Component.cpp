#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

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
