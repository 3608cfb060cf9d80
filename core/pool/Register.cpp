/*
 * Registers Pool as a record, then PoolingSystem, whose _pools field is a list of such records,
 * and the Character component. Pool's _poolParent is not among the registered fields; MakePool
 * fills it at run time.
 */
#include "core/pool/Register.h"

#include "core/pool/Character.h"
#include "core/pool/PoolingSystem.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Template.h"

void RegisterPoolTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Record<Pool>("Pool")
        .CC_FIELD(Pool, _hideInHierarchy)
        .CC_FIELD(Pool, _ID)
        .CC_FIELD(Pool, _poolSize)
        .CC_FIELD(Pool, _prefab)
        .CC_FIELD(Pool, _name);
    r.Component<PoolingSystem, Quellin::Core::Singletons::SingletonBase>("PoolingSystem")
        .CC_FIELD(PoolingSystem, _pools)
        .Method("SetName", &PoolingSystem::SetName);
    r.Component<Character, engine::MonoBehaviour>("Character").CC_FIELD(Character, _id);
}
