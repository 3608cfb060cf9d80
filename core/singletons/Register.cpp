#include "core/singletons/Register.h"

#include "core/singletons/GameData.h"
#include "core/singletons/GameManager.h"
#include "core/singletons/Initializer.h"

#include "engine/core/TypeRegistry.h"

void RegisterSingletonTypes() {
    using namespace Quellin::Core::Singletons;
    auto& r = engine::TypeRegistry::Instance();
    r.Component<SingletonBase, engine::MonoBehaviour>("SingletonBase")
        .Field("_initInAwake", &SingletonBase::_initInAwake)
        .Field("_dontDestroyOnLoad", &SingletonBase::_dontDestroyOnLoad)
        .Method("Init", &SingletonBase::Init);
    r.Record<SingletonEntry>("Singleton")
        .Field("_singletonBase", &SingletonEntry::_singletonBase)
        .Field("_initialize", &SingletonEntry::_initialize);
    r.Component<Initializer, engine::MonoBehaviour>("Initializer")
        .Field("_singletons", &Initializer::_singletons);
    r.Component<GameManager, SingletonBase>("GameManager");
    r.Record<GameData>("GameData")
        .Field("_initializeLogs", &GameData::_initializeLogs)
        .Field("_enableLogs", &GameData::_enableLogs);
}
