// PoolingSystem: the toolkit's object pools, a singleton manager. Its designer-made list of
// pools is built under the manager's object when it initialises; objects are then taken with
// GetObjectOfType<T>(id) and given back with BackToPool<T>(id, object). A pool matches a
// request when its template's poolable component is a T and its ID equals id; the first
// match in list order serves it. Pools live as long as the manager's object (a persistent
// manager keeps them across scene loads).
//
//   Character* c = PoolingSystem::Instance()->GetObjectOfType<Character>(2);
//   c->gameObject()->SetActive(true);   // the caller places and activates it
//   ...
//   PoolingSystem::Instance()->BackToPool(2, c);
#pragma once

#include "core/pool/Pool.h"
#include "core/singletons/Singleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>
#include <vector>

class PoolingSystem final : public Quellin::Core::Singletons::Singleton<PoolingSystem> {
public:
    /// The pools, in lookup order (designer-set).
    std::vector<Pool> _pools;

    /// Registers, then builds every pool under this object.
    void Init() override;

    /// An idle object of the first matching pool, Spawn called, still inactive; nullptr
    /// (silently) when no pool matches.
    template <class T> T* GetObjectOfType(int id = 1) {
        Pool* pool = Find<T>(id);
        if (!pool) return nullptr;
        return dynamic_cast<T*>(pool->Dequeue());
    }

    /// Gives value back to the first matching pool. Without a match, logs
    /// "Type T or <id> not found in Pool!" and leaves the object as it is.
    template <class T> void BackToPool(int id, T* value) {
        Pool* pool = Find<T>(id);
        if (!pool) {
            engine::Debug::Log("Type T or " + std::to_string(id) + " not found in Pool!");
            return;
        }
        auto* poolable = value ? value->gameObject()->template GetComponent<IPoolable>() : nullptr;
        if (!poolable) {
            engine::Debug::LogWarning("PoolingSystem: BackToPool(" + std::to_string(id) + ") was given " +
                                      (value ? "an object without a poolable component" : "nothing") +
                                      "; nothing is returned");
            return;
        }
        pool->Enqueue(poolable);
    }

    /// Labels every pool (SetName).
    void SetName();

private:
    template <class T> Pool* Find(int id) {
        for (Pool& pool : _pools)
            if (pool.Prefab() && pool.ID() == id && pool.Holds<T>()) return &pool;
        return nullptr;
    }
};
