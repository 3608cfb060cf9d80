// SingletonScriptableObject<T>: one lazily loaded settings asset per type T. The asset is the
// resource named exactly as the type ("GameData" for GameData: resources/GameData.json, no
// folder); when it is absent, a fresh record with the field defaults serves instead, held in
// memory only. A malformed asset is logged by the loader and the defaults serve as well.
// T must be registered as a record (TypeRegistry::Record) under its own name.
#pragma once

#include "core/singletons/EngineStamp.h"
#include "core/singletons/TypeName.h"

#include "engine/core/Engine.h"
#include "engine/scene/Resources.h"

#include <memory>

namespace Quellin::Core::Singletons {

template <class T> class SingletonScriptableObject {
public:
    /// Where such assets are authored in the project and their file extension. Loading at run
    /// time uses only the type name.
    static constexpr const char* ObjectPath = "__NimbrilSDK/Resources";
    static constexpr const char* ObjectExtension = ".asset";

    /// The asset (never null): loaded on first access, the same object afterwards.
    static T& Instance() {
        // An asset loaded under an earlier engine is loaded again from the current one's resources.
        if (_instance && IsOfEarlierEngine(_engineId)) _instance.reset();
        if (!_instance) {
            _engineId = CurrentEngineId();
            if (engine::Engine::Exists())
                _instance = engine::Resources::LoadRecord<T>(ShortTypeName(typeid(T)));
            if (!_instance) _instance = std::make_shared<T>();
        }
        return *_instance;
    }

    /// Forgets the loaded asset, so that the next access loads it again (tests, tools).
    static void Unload() { _instance.reset(); }

protected:
    SingletonScriptableObject() = default;

private:
    static inline std::shared_ptr<T> _instance;
    static inline std::uint64_t _engineId = 0;
};

} // namespace Quellin::Core::Singletons
