// The per-engine state of the scene folder (caches, build list, pending loads) and the hooks
// that keep it: state lives from the first use in an engine until that engine shuts down.
// Internal to engine/scene.
#pragma once

namespace engine::detail {

/// Installs the scene system's hooks into the running engine if that has not happened yet.
/// False when no engine runs or it is shutting down (callers then work without caching).
bool EnsureSceneSystem();

/// Hooks called by the scene system (defined by Resources and SceneManager).
void ClearResourceCaches();
void RunPendingSceneLoad();
void AdvanceAsyncSceneLoads();
void ResetSceneManager();

} // namespace engine::detail
