/*
 * Keeps the engine's object and behaviour lists and takes objects out of them. Registration
 * appends, and each object or behaviour remembers its index. Destruction is either immediate or
 * queued, and the queue is drained by ProcessDestroys, which Step and Shutdown call. Destroying
 * leaves null entries so that indices held elsewhere stay valid; CompactObjects closes the gaps
 * afterwards and renumbers everything that refers to them, so it must not run while a pass over
 * the behaviours is under way.
 */
#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

void Engine::Register(std::unique_ptr<GameObject> go) {
    go->_slot = int(_objects.size());
    go->_sceneHandle = _activeScene;
    _objects.push_back(std::move(go));
}

void Engine::RegisterBehaviour(MonoBehaviour* b, unsigned framePhases) {
    // The default mask of all ones is cut down to the known phase bits here, so it means every
    // phase.
    b->_framePhases = uint8_t(framePhases & detail::kAllFramePhases);
    b->_updateSlot = int(_behaviours.size());
    // Joins the start list even when disabled; RunStarts keeps it there until it is awake and
    // enabled. The slot is the index that the two pushes below fill, so _behaviours and _runnable
    // must always grow together.
    _toStart.push_back(uint32_t(_behaviours.size()));
    _behaviours.push_back(b);
    _runnable.push_back(b->isActiveAndEnabled());
}

void Engine::BehaviourSwitched(const MonoBehaviour* b) {
    // EmptySlot sets the slot to -1, so a switch arriving after that writes nothing.
    if (b->_updateSlot >= 0) _runnable[size_t(b->_updateSlot)] = b->isActiveAndEnabled();
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    // Destroyed objects stay as null entries until the compaction, and dying ones still hold a
    // pointer; both are left out.
    for (auto& g : _objects)
        if (g && g->lifeToken()->alive && !g->_dying) out.push_back(g.get());
    return out;
}

size_t Engine::objectCount() const {
    // Builds the whole list to count it, so the cost grows with the number of objects.
    return AllObjects().size();
}

void Engine::DestroyLater(Object* obj, float delay) {
    if (!obj) return;
    // A zero, negative or NaN delay falls through to the queue for the end of the frame. The
    // delayed path leaves _destroyRequested unset, so an object waiting on a delay can still be
    // queued at once.
    if (delay > 0.0f) {
        _delayedDestroys.push_back({Ref<Object>(obj), Time::timeAsDouble() + delay});
        return;
    }
    if (obj->_destroyRequested) return;
    obj->_destroyRequested = true;
    _pendingDestroy.push_back(Ref<Object>(obj));
}

void Engine::DestroyNow(Object* obj) {
    if (!obj || !obj->lifeToken()->alive) return;
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyGameObject(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponent(c);
}

void Engine::ProcessDestroys() {
    // Destruction callbacks may destroy more; keep going until nothing is pending.
    while (!_pendingDestroy.empty()) {
        std::vector<Ref<Object>> batch;
        // Swapped out first because callbacks may push to _pendingDestroy, which would invalidate
        // an iteration over it.
        batch.swap(_pendingDestroy);
        for (auto& r : batch)
            if (Object* o = r.get()) DestroyNow(o);
    }
}

// Appends each parent before its children; DestroyGameObject relies on this order in both
// directions.
static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children())
        CollectSubtree(c->gameObject(), out);
}

void Engine::EmptySlot(MonoBehaviour* b) {
    if (b->_updateSlot < 0) return;
    _behaviours[size_t(b->_updateSlot)] = nullptr;
    _runnable[size_t(b->_updateSlot)] = 0;
    b->_updateSlot = -1;
}

void Engine::DestroyGameObject(GameObject* go) {
    if (go->_dying) return;
    std::vector<GameObject*> tree;
    CollectSubtree(go, tree);
    // A destruction callback destroying an ancestor of the object being destroyed: the
    // subtree is already going, so the ancestor waits for the end of the frame rather than
    // freeing it under the running destruction.
    for (GameObject* g : tree)
        if (g->_dying) {
            DestroyLater(go, 0.0f);
            return;
        }
    for (GameObject* g : tree)
        g->_dying = true;
    GameObject::HierarchyChanged();
    // The whole tree goes inactive first, then OnDisable runs through it (parents first),
    // then OnDestroy for what woke.
    std::vector<GameObject*> wasActive;
    for (GameObject* g : tree)
        if (g->_activeInHierarchy) {
            g->_activeInHierarchy = false;
            g->BehavioursSwitched();
            wasActive.push_back(g);
        }
    for (GameObject* g : wasActive)
        g->DeactivateComponents();
    // Read by index with the size checked each time, since OnDestroy may add components. None
    // leave meanwhile: DestroyComponent returns early for a dying object.
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            if (c->_awoken) SafeCall("OnDestroy", [c] { c->OnDestroy(); });
        }
    // Unlink from the parent, then free children before parents.
    if (Transform* p = go->transform()->_parent) std::erase(p->_children, go->transform());
    go->transform()->_parent = nullptr;
    // Reversing the parents-first list frees the deepest first: A with child B and grandchild C
    // goes C, B, A.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->_components)
            if (auto* b = CastTo<MonoBehaviour>(c.get())) {
                _routines.StopAll(b);
                EmptySlot(b);
                _behavioursDirty = true;
            }
        g->transform()->_children.clear();
        g->transform()->_parent = nullptr;
        // Only the entry is emptied; erasing it would shift the objects behind it and make their
        // _slot wrong.
        int slot = g->_slot;
        _objects[size_t(slot)].reset();
        _objectsDirty = true;
    }
}

void Engine::DestroyComponent(Component* c) {
    GameObject* go = c->gameObject();
    // Its object is being destroyed: the component goes with it, callbacks run once.
    if (go->_dying) return;
    // Subtree collection and unlinking both go through the transform, so an object can't lose it
    // while it lives.
    if (c == go->transform()) {
        Debug::LogError("Can't destroy the Transform of " + go->name() + "; destroy the object instead");
        return;
    }
    if (c->_onEnableSent) {
        c->_onEnableSent = false;
        SafeCall("OnDisable", [c] { c->OnDisable(); });
    }
    if (c->_awoken) SafeCall("OnDestroy", [c] { c->OnDestroy(); });
    if (auto* b = CastTo<MonoBehaviour>(c)) {
        _routines.StopAll(b);
        EmptySlot(b);
        _behavioursDirty = true;
    }
    auto& comps = go->_components;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        // _componentClasses runs parallel to _components, so the same index leaves both. It goes
        // first, while the iterator is still valid.
        go->_componentClasses.erase(go->_componentClasses.begin() + (it - comps.begin()));
        comps.erase(it);
        GameObject::HierarchyChanged();
    }
}

void Engine::CompactObjects() {
    if (_objectsDirty) {
        std::erase_if(_objects, [](const std::unique_ptr<GameObject>& g) { return !g; });
        for (size_t i = 0; i < _objects.size(); ++i)
            _objects[i]->_slot = int(i);
        _objectsDirty = false;
    }
    // For behaviours [A, null, C], moved becomes {0, UINT32_MAX, 1}: C takes slot 1, and a list
    // {0, 2} becomes {0, 1}.
    if (_behavioursDirty) {
        // The lists of slots follow: empty slots leave them, the others move down to their
        // behaviour's new slot (the order is kept).
        std::vector<uint32_t> moved(_behaviours.size(), UINT32_MAX);
        uint32_t next = 0;
        for (size_t i = 0; i < _behaviours.size(); ++i)
            if (MonoBehaviour* b = _behaviours[i]) {
                moved[i] = next;
                b->_updateSlot = int(next);
                // next never exceeds i, so moving down in place overwrites no entry still to be
                // read.
                _runnable[next] = _runnable[i];
                _behaviours[next++] = b;
            }
        _behaviours.resize(next);
        _runnable.resize(next);
        auto follow = [&moved](std::vector<uint32_t>& slots) {
            size_t kept = 0;
            for (uint32_t s : slots)
                if (moved[s] != UINT32_MAX) slots[kept++] = moved[s];
            slots.resize(kept);
        };
        // The lists must stay in ascending order, because JoinPhases finds its insertion place by
        // binary search.
        follow(_toStart);
        for (auto& run : _phaseRuns)
            follow(run);
        _behavioursDirty = false;
    }
}

} // namespace engine
