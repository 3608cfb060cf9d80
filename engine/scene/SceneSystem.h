// The per-engine state of the scene folder (caches, build list, pending loads) and the hooks
// that keep it: state lives from the first use in an engine until that engine shuts down.
// Internal to engine/scene.
#pragma once

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/JsonSupport.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateData.h"

#include <deque>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::detail {

/// A scene file read and parsed (on a worker thread for background loads).
/// A scene file as it was read and checked, kept so that loading the same scene again (the
/// next level, a retry) only builds its objects. It holds only while the file's text is the
/// text it was read from.
struct CheckedSceneFile {
    std::string text;
    std::shared_ptr<const TemplateData> data;
};

/// A scene file read and parsed (on a worker thread for background loads), or found to be
/// the text of `unchanged` (then not parsed again).
struct ParsedSceneFile {
    std::string text;
    JsonDocument doc;
    std::string error;
    std::shared_ptr<const CheckedSceneFile> unchanged;
};

/// A background scene load.
struct AsyncSceneLoad {
    enum class Stage { Parsing, Checking, Ready };
    std::shared_ptr<AsyncOperation> op;
    SceneBuildEntry entry;
    Stage stage = Stage::Parsing;
    std::future<ParsedSceneFile> parsed;
    std::shared_ptr<const TemplateData> data;
    std::string failure; ///< set when the request was bad from the start
};

/// SceneManager's part: the build list, the scene asked for, the background loads.
struct SceneLoadState {
    bool buildRead = false;
    std::vector<SceneBuildEntry> build;
    int pending = -1;
    std::deque<std::shared_ptr<AsyncSceneLoad>> loads;
    /// By file path.
    std::unordered_map<std::string, std::shared_ptr<const CheckedSceneFile>> checked;
};

/// Resources' part: what was loaded, by path.
struct ResourceCache {
    std::unordered_map<std::string, std::shared_ptr<Template>> templates;
    /// Templates being read, outermost first: nesting one of them is a cycle; an asset
    /// reference to one gets the (still empty) template object, filled when it finishes.
    std::vector<std::pair<std::string, std::shared_ptr<Template>>> loading;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
    std::unordered_map<const void*, std::string> assetPaths;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> records;
};

struct SceneModule {
    /// Whether the scene system's hooks are in this engine; cleared by its Shutdown hook,
    /// after which nothing is cached any more.
    bool installed = false;
    SceneLoadState loading;
    ResourceCache resources;

    /// The running engine's scene state (made on first use).
    static SceneModule& Get();
};

/// Installs the scene system's hooks into the running engine if that has not happened yet.
/// False when no engine runs or it is shutting down (callers then work without caching).
bool EnsureSceneSystem();

/// Hooks called by the scene system (defined by Resources and SceneManager).
void ClearResourceCaches();
void RunPendingSceneLoad();
void AdvanceAsyncSceneLoads();
void ResetSceneManager();

} // namespace engine::detail
