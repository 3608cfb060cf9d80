// Pool: ready-made, inactive copies of one template, handed out first in, first out instead
// of being created and destroyed each time. One entry of PoolingSystem's list; identified by
// the template's poolable component type together with _ID.
//
// A copy is idle (inactive, under the pool's parent object, queued) or taken (out of the
// queue, owned by the caller, who gives it back once). The pool only grows.
#pragma once

#include "core/pool/IPoolable.h"

#include "engine/core/Object.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
class GameObject;
class Template;
class Transform;
} // namespace engine

class Pool {
public:
    /// Copies made when an empty pool is asked for one, whatever _poolSize says.
    static constexpr int kGrowBy = 10;

    /// Hide the pool's parent object in the editor's hierarchy.
    bool _hideInHierarchy = true;
    /// The pool number (copied from the template's IPoolable by ValidatePrefab).
    int _ID = 1;
    /// Copies made when the pool is built.
    int _poolSize = 10;
    /// The template; its root must carry an IPoolable component.
    std::shared_ptr<const engine::Template> _prefab;
    /// Made by MakePool: "<template name> <_ID>".
    engine::Ref<engine::GameObject> _poolParent;
    /// The entry's label.
    std::string _name = "Pool";

    int ID() const { return _ID; }
    const std::shared_ptr<const engine::Template>& Prefab() const { return _prefab; }

    /// Builds the pool under parent: _poolSize copies, each deactivated, queued and Init-ed.
    /// Without a template, does nothing.
    void MakePool(engine::Transform* parent);
    /// Takes the idle copy queued longest (making kGrowBy more when none is idle) and calls
    /// its Spawn. The copy stays inactive under the pool parent; the caller places and
    /// activates it. nullptr only for a pool that is not built.
    IPoolable* Dequeue();
    /// Takes obj back: deactivates it, calls its Reset, puts it under the pool parent at local
    /// position 0 (rotation and scale as they are) and queues it last.
    void Enqueue(IPoolable* obj);
    /// Sets _name to "<template name>-<_ID>" ("" without a template).
    void SetName();
    /// Takes _ID from the template's IPoolable; -1 and false when there is no template or it
    /// has no IPoolable.
    bool ValidatePrefab();
    /// Applies _hideInHierarchy to the pool parent.
    void HideToggle();

    /// The pool is built and its template's poolable component is (or derives from) T.
    template <class T> bool Holds() {
        engine::Component* sample = Sample();
        return sample && dynamic_cast<T*>(sample) != nullptr;
    }
    /// Idle copies.
    int idleCount() const { return int(_pool.size()); }
    /// Copies made so far.
    int createdCount() const { return int(_created.size()); }

private:
    /// Makes count copies, each deactivated, queued and Init-ed.
    void Grow(int count);
    /// A live copy's poolable component (making one when none is left), or nullptr.
    engine::Component* Sample();

    /// The idle copies, first in, first out (as their components, so that a copy destroyed
    /// while queued is seen as gone).
    std::deque<engine::Ref<engine::Component>> _pool;
    /// Every copy made, as the components the queue holds, for liveness checks.
    std::vector<engine::Ref<engine::Component>> _created;
};
