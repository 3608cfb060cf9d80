/*
 * Builds copies of a template under one holder object and cycles them through a queue. MakePool
 * has to come first, since Grow does nothing without the holder; Dequeue then takes from the front
 * and Enqueue appends at the back. A second list, _created, also refers to the copies that are
 * taken, so Sample can tell the pool's component type while the queue is empty.
 */
#include "core/pool/Pool.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"

#include <algorithm>

namespace {

// IPoolable is not a Component, so the cast goes sideways through the complete object and gives
// null when that object is no Component.
engine::Component* AsComponent(IPoolable* poolable) {
    return dynamic_cast<engine::Component*>(poolable);
}

} // namespace

void Pool::MakePool(engine::Transform* parent) {
    if (!_prefab) return;
    engine::GameObject* holder = engine::GameObject::Create(_prefab->rootName() + " " + std::to_string(_ID));
    holder->transform()->SetParent(parent, false);
    holder->hideInHierarchy = _hideInHierarchy;
    _poolParent = engine::Ref<engine::GameObject>(holder);
    Grow(_poolSize);
}

void Pool::Grow(int count) {
    if (!_prefab || !_poolParent) return;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Instantiate(_prefab, _poolParent->transform());
        if (!copy) return; // the template failed to build; Instantiate has logged why
        auto* poolable = copy->GetComponent<IPoolable>();
        if (!poolable) {
            engine::Debug::LogError("Pool '" + _name + "': template " + _prefab->path() +
                                    " has no poolable component; nothing is pooled");
            engine::Object::Destroy(copy);
            return;
        }
        copy->SetActive(false);
        _pool.emplace_back(AsComponent(poolable));
        _created.emplace_back(AsComponent(poolable));
        poolable->Init();
    }
}

IPoolable* Pool::Dequeue() {
    // Copies the caller destroyed while they were queued cannot be handed out.
    while (!_pool.empty() && !_pool.front())
        _pool.pop_front();
    // With ten copies all taken, the eleventh request makes ten more, hands out the first and
    // leaves nine idle.
    if (_pool.empty()) Grow(kGrowBy);
    if (_pool.empty()) return nullptr;
    auto* obj = dynamic_cast<IPoolable*>(_pool.front().get());
    _pool.pop_front();
    obj->Spawn();
    return obj;
}

void Pool::Enqueue(IPoolable* obj) {
    if (!obj) return;
    obj->transform()->gameObject()->SetActive(false);
    obj->Reset();
    if (_poolParent) obj->transform()->SetParent(_poolParent->transform(), true);
    // Set after the reparenting, because a local position is measured from the current parent.
    obj->transform()->SetLocalPosition(engine::Vector3::zero());
    _pool.emplace_back(AsComponent(obj));
}

void Pool::SetName() {
    _name = _prefab ? _prefab->rootName() + "-" + std::to_string(_ID) : std::string();
}

bool Pool::ValidatePrefab() {
    // The template is built inactive to read its component, so none of its code runs.
    engine::GameObject* probe = nullptr;
    if (_prefab) {
        engine::GameObject* holder = engine::GameObject::Create("PoolProbe");
        holder->SetActive(false);
        probe = engine::Instantiate(_prefab, holder->transform());
        auto* poolable = probe ? probe->GetComponent<IPoolable>() : nullptr;
        _ID = poolable ? poolable->ID() : -1;
        // The probe goes with its holder, so _ID is read before this; afterwards the pointer is
        // only compared with null, not followed.
        engine::Object::DestroyImmediate(holder);
        return poolable != nullptr;
    }
    _ID = -1;
    return false;
}

void Pool::HideToggle() {
    if (_poolParent) _poolParent->hideInHierarchy = _hideInHierarchy;
}

// Taken copies count as samples too, so a type lookup does not enlarge a pool that is merely
// empty. A copy is made only when none is alive, for example with _poolSize 0, and it joins the
// queue as idle.
engine::Component* Pool::Sample() {
    if (!_prefab || !_poolParent) return nullptr;
    for (auto& created : _created)
        if (created) return created.get();
    Grow(1);
    for (auto& created : _created)
        if (created) return created.get();
    return nullptr;
}
