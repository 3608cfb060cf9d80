/*
 * Builds the listed pools under this object, unless another instance is the singleton.
 */
#include "core/pool/PoolingSystem.h"

void PoolingSystem::Init() {
    Singleton::Init();
    if (InstanceNotSelf()) return;
    for (Pool& pool : _pools)
        pool.MakePool(transform());
}

void PoolingSystem::SetName() {
    for (Pool& pool : _pools)
        pool.SetName();
}
