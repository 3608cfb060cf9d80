/*
 * Describes the singleton layer to the type registry under the names and fields that serialised
 * data uses. SingletonBase is registered before GameManager, which names it as base, and the entry
 * record before the Initializer that holds a list of it.
 */
#include "core/singletons/Register.h"

#include "core/singletons/GameData.h"
#include "core/singletons/GameManager.h"
#include "core/singletons/Initializer.h"

#include "engine/core/TypeRegistry.h"

void RegisterSingletonTypes() {
    using namespace Quellin::Core::Singletons;
    auto& r = engine::TypeRegistry::Instance();
    r.Component<SingletonBase, engine::MonoBehaviour>("SingletonBase")
        .CC_FIELD(SingletonBase, _initInAwake)
        .CC_FIELD(SingletonBase, _dontDestroyOnLoad)
        .Method("Init", &SingletonBase::Init);
    r.Record<SingletonEntry>("Singleton")
        .CC_FIELD(SingletonEntry, _singletonBase)
        .CC_FIELD(SingletonEntry, _initialize);
    r.Component<Initializer, engine::MonoBehaviour>("Initializer").CC_FIELD(Initializer, _singletons);
    r.Component<GameManager, SingletonBase>("GameManager");
    // ShortTypeName returns this registered name, and GameData's Instance loads the resource
    // called by it, so changing the string changes which asset is read.
    r.Record<GameData>("GameData").CC_FIELD(GameData, _initializeLogs).CC_FIELD(GameData, _enableLogs);
}
