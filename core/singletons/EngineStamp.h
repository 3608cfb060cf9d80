// Engine stamps: the toolkit's static instances (registered singletons, loaded data assets)
// belong to the engine they were made under. The next engine in the same process (tests,
// tools) starts with none of them, as a new process would; while the old engine is still
// shutting down, its instances stay readable.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

#include <cstdint>

namespace Quellin::Core::Singletons {

/// The id of the engine running now (0 without one), to stamp an instance with.
inline std::uint64_t CurrentEngineId() {
    return engine::Engine::Exists() ? engine::Engine::Get().id() : 0;
}
/// True when an instance stamped with engineId belongs to an earlier engine and another engine
/// is playing now (so the instance must be forgotten).
inline bool IsOfEarlierEngine(std::uint64_t engineId) {
    return engine::Engine::Exists() && engine::Application::isPlaying() &&
           engine::Engine::Get().id() != engineId;
}

} // namespace Quellin::Core::Singletons
