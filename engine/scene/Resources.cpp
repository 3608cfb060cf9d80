/*
 * Turns resource paths into templates, assets and records, and keeps the results in the scene
 * module's cache while an engine exists. A request checks the path, looks in the cache, finds the
 * file under the asset roots or calls a registered loader, and stores only successful results.
 * Templates being read also sit on a loading list, which nested loads search to detect cycles and
 * asset references search to get an unfinished template. Failures come back as nullptr, with the
 * messages logged or passed to the caller.
 */
#include "engine/scene/Resources.h"

#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/scene/ResourcesInternal.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/TemplateData.h"
#include "engine/scene/TemplateReader.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace engine {

using namespace detail;

namespace {

using Cache = ResourceCache;

Cache& TheCache() {
    // With no engine nothing is cached (see EnsureSceneSystem); this one only holds the stack
    // of templates being read by the call in progress.
    if (!Engine::Exists()) {
        // One per thread, and it lives as long as the thread, so its loading list must be empty
        // again after each call.
        static thread_local Cache uncached;
        return uncached;
    }
    return SceneModule::Get().resources;
}

std::unordered_map<std::type_index, Resources::RawLoader>& Loaders() {
    // Kept outside the engine's cache, so registrations outlast an engine; being local, it is
    // built on first use, even when that happens during static initialisation.
    static std::unordered_map<std::type_index, Resources::RawLoader> loaders;
    return loaders;
}

// Reads and checks a template file. On failure returns nullptr with either `reason` set (bad
// path, no such file) or the file's own errors in `fileErrors`.
std::shared_ptr<Template> ReadTemplateFile(const std::string& path, std::string& reason,
                                           Diagnostics& fileErrors, int depth = 0) {
    std::string error;
    if (!CheckResourcePath(path, error)) {
        reason = "template \"" + path + "\": " + error;
        return nullptr;
    }
    Cache& cache = TheCache();
    bool cached = EnsureSceneSystem();
    if (cached)
        if (auto it = cache.templates.find(path); it != cache.templates.end()) return it->second;

    std::string file = Resources::FindFile("resources/" + path + ".json");
    if (file.empty()) {
        reason = "no template \"" + path + "\" (resources/" + path +
                 ".json is in none of: " + Resources::RootsText() + ")";
        return nullptr;
    }
    // Set before the first error is added, so the messages below name this file.
    fileErrors.SetFile(file);
    auto text = FileUtil::ReadAll(file);
    if (!text) {
        fileErrors.Error("", "cannot read the file");
        return nullptr;
    }
    JsonDocument doc;
    if (!ParseJsonText(*text, doc, error)) {
        fileErrors.Error("", error);
        return nullptr;
    }
    auto result = std::make_shared<Template>();
    // Listed before parsing its contents, so that a nested load of the same path, or an asset
    // reference to it, finds this entry. The object has no data yet; SetData fills it in below,
    // and pointers handed out meanwhile then see the finished template.
    cache.loading.emplace_back(path, result);
    TemplateReader reader(path, fileErrors, depth);
    auto data = reader.ReadTemplate(doc);
    // Removed on failure as well as success, otherwise a later load of this path would be reported
    // as containing itself. Matching by object takes out just this call's entry.
    std::erase_if(cache.loading, [&](auto& l) { return l.second == result; });
    // A failed read is not cached, so the next request reads the file again and can succeed once
    // it has been corrected.
    if (!data) return nullptr;
    result->SetData(std::move(data));
    if (cached) cache.templates[path] = result;
    return result;
}

void LogAll(const Diagnostics& d) {
    for (auto& line : d.errors())
        Debug::LogError(line);
}

} // namespace

namespace detail {

// Compares whole steps between slashes: "a/../b" is refused, while "a..b" passes because the dots
// are only part of a name. Unlike CheckResourcePath it accepts extensions, since FindFile passes
// it complete file names.
bool IsInsideRoot(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        if (path.substr(start, slash == std::string_view::npos ? path.npos : slash - start) == "..")
            return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool CheckResourcePath(std::string_view path, std::string& error) {
    if (path.empty()) {
        error = "the resource path is empty";
        return false;
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos) {
        error = "a resource path is relative, with '/' between folders";
        return false;
    }
    // The bound includes path.size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2, the length, and finds an empty step.
    for (size_t start = 0; start <= path.size();) {
        size_t slash = path.find('/', start);
        std::string_view step =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (step == ".." || step == "." || step.empty()) {
            error = "a resource path may not contain empty, '.' or '..' steps";
            return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // The readers append ".json" themselves, so "Levels/Level_7.json" would look for
    // "Level_7.json.json".
    if (path.ends_with(".json")) {
        error = "give the resource path without the .json extension";
        return false;
    }
    return true;
}

std::shared_ptr<const Template> LoadNestedTemplate(std::string_view path, Diagnostics& outer,
                                                   const std::string& ptr, int depth) {
    std::string p(path);
    Cache& cache = TheCache();
    // This search comes before the cache and the file system, so a cycle ends here instead of
    // recursing without limit.
    auto inChain =
        std::find_if(cache.loading.begin(), cache.loading.end(), [&](auto& l) { return l.first == p; });
    if (inChain != cache.loading.end()) {
        std::string chain;
        // Starts at the repeated template, not at the outermost one: with X, A and B loading and A
        // requested again, the message shows "A -> B -> A".
        for (auto it = inChain; it != cache.loading.end(); ++it)
            chain += it->first + " -> ";
        outer.Error(ptr, "template \"" + p + "\" contains itself (" + chain + p + ")");
        return nullptr;
    }
    std::string reason;
    // A separate collector, because ReadTemplateFile changes the file name of the one it is given,
    // and the outer file's later errors must keep their own name.
    Diagnostics nested;
    auto t = ReadTemplateFile(p, reason, nested, depth);
    if (!t) {
        // The nested file's own errors first (they name that file), then where it was used.
        outer.Append(nested);
        if (!reason.empty())
            outer.Error(ptr, "cannot use the template: " + reason);
        else
            outer.Error(ptr, "template \"" + p + "\" has errors (above)");
        return nullptr;
    }
    return t;
}

void ClearResourceCaches() {
    Resources::ClearCache();
}

bool IsTemplateBeingRead(const void* asset) {
    // Compares addresses, so it also recognises the unfinished template that LoadAssetRaw hands
    // out.
    for (auto& [path, t] : TheCache().loading)
        if (t.get() == asset) return true;
    return false;
}

} // namespace detail

std::shared_ptr<const Template> Resources::Load(std::string_view path) {
    std::string reason;
    Diagnostics d;
    auto t = ReadTemplateFile(std::string(path), reason, d);
    if (!t) {
        if (!reason.empty()) Debug::LogError("Resources.Load: " + reason);
        LogAll(d);
    }
    return t;
}

std::string Resources::FindFile(std::string_view relativePath) {
    // The roots come from the engine's configuration, so without an engine no file is found.
    if (!Engine::Exists() || !IsInsideRoot(relativePath)) return "";
    // Order matters: a file in an earlier root hides one with the same relative path in a later
    // root.
    for (auto& root : Engine::Get().config().assetRoots) {
        std::string file = FileUtil::Join(root, std::string(relativePath));
        if (FileUtil::Exists(file)) return file;
    }
    return "";
}

std::shared_ptr<void> Resources::LoadAssetRaw(std::type_index type, std::string_view pathView, bool logErrors,
                                              std::string* errorOut) {
    std::string path(pathView);
    std::string error;
    std::shared_ptr<void> asset;
    Cache& cache = TheCache();
    bool cached = EnsureSceneSystem();
    // Templates need no registered loader and have their own cache, so they are handled before the
    // loader table is consulted.
    if (type == typeid(Template)) {
        // A template that refers to itself as an asset (a spawner of its own kind) gets the
        // template object now; it is complete once the outer load finishes.
        for (auto& [p, t] : cache.loading)
            if (p == path) return t;
        std::string reason;
        Diagnostics d;
        auto t = ReadTemplateFile(path, reason, d);
        if (t) return t;
        // ReadTemplateFile fills either the reason or the file's diagnostics, so one of them holds
        // the message.
        error = reason.empty() ? d.Text() : reason;
    } else if (auto key = std::make_pair(type, path); cached && cache.assets.count(key)) {
        return cache.assets[key];
    } else if (auto it = Loaders().find(type); it == Loaders().end()) {
        error = "no loader is registered for asset type " + TypeNameOf(type);
    } else if (!CheckResourcePath(path, error)) {
    } else {
        // A loader may fail by returning null or by throwing a standard exception; both end as a
        // null asset with an error text.
        try {
            asset = it->second(path, error);
        } catch (const std::exception& e) {
            error = e.what();
            asset = nullptr;
        }
        // Covers a loader that returns null without a message, so the caller and the log still get
        // one.
        if (!asset && error.empty()) error = "the loader found nothing";
        if (asset && cached) {
            cache.assets[key] = asset;
            // The reverse entry lets PathOf turn an asset's address back into its path; it is
            // written together with the cache entry.
            cache.assetPaths[asset.get()] = path;
        }
    }
    if (!asset) {
        if (errorOut) *errorOut = error;
        if (logErrors) Debug::LogError("Resources.LoadAsset \"" + path + "\": " + error);
    }
    return asset;
}

std::shared_ptr<void> Resources::LoadRecordRaw(std::type_index type, std::string_view pathView,
                                               const std::function<std::shared_ptr<void>()>& make) {
    std::string path(pathView);
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info) {
        Debug::LogError("Resources.LoadRecord \"" + path + "\": record type " + TypeNameOf(type) +
                        " is not registered");
        return nullptr;
    }
    std::string error;
    if (!CheckResourcePath(path, error)) {
        Debug::LogError("Resources.LoadRecord \"" + path + "\": " + error);
        return nullptr;
    }
    Cache& cache = TheCache();
    bool cached = EnsureSceneSystem();
    auto key = std::make_pair(type, path);
    // The key holds type and path, so one file read as two record types gives two separate
    // records.
    if (cached)
        if (auto it = cache.records.find(key); it != cache.records.end()) return it->second;
    std::string file = FindFile("resources/" + path + ".json");
    // Silent, unlike the other failures here: a missing record file is a normal case the caller
    // handles.
    if (file.empty()) return nullptr;
    Diagnostics d(file);
    auto text = FileUtil::ReadAll(file);
    JsonDocument doc;
    if (!text)
        d.Error("", "cannot read the file");
    else if (!ParseJsonText(*text, doc, error))
        d.Error("", error);
    std::vector<FieldValue> fields;
    // Fields are read only from a document that parsed; after a read or parse error there is
    // nothing to check.
    if (d.ok()) {
        ReadOptions options;
        options.unknownFieldsAreErrors = true;
        ReadFields(doc, *info, JsonPlace(), options, fields, d);
    }
    if (!d.ok()) {
        LogAll(d);
        return nullptr;
    }
    // Created only after every field has been accepted. Fields absent from the file keep the
    // values that make() gave them.
    auto record = make();
    ApplyRecordFields(fields, record.get(), nullptr);
    if (cached) cache.records[key] = record;
    return record;
}

void Resources::RegisterLoaderRaw(std::type_index type, RawLoader loader) {
    // Replacing a loader does not affect assets already cached; they are returned until ClearCache
    // is called.
    Loaders()[type] = std::move(loader);
}

bool Resources::HasLoaderRaw(std::type_index type) {
    return type == typeid(Template) || Loaders().count(type) > 0;
}

// Assets are found directly by address, templates by a walk through their cache. Records are in
// neither table, so they give "".
std::string Resources::PathOf(const void* asset) {
    if (!asset) return "";
    Cache& cache = TheCache();
    if (auto it = cache.assetPaths.find(asset); it != cache.assetPaths.end()) return it->second;
    for (auto& [path, t] : cache.templates)
        if (t.get() == asset) return path;
    return "";
}

void Resources::ClearCache() {
    // Scenes read earlier hold templates and assets from this cache: they are read again too.
    if (Engine::Exists()) SceneModule::Get().loading.checked.clear();
    Cache& cache = TheCache();
    cache.templates.clear();
    cache.assets.clear();
    // Must go together with the assets: the keys are raw addresses, and a freed address could be
    // reused by a different object. Callers that still hold an asset keep it alive, but the next
    // load of its path makes a new object.
    cache.assetPaths.clear();
    cache.records.clear();
}

std::string Resources::RootsText() {
    std::string s;
    if (!Engine::Exists()) return "(no engine)";
    for (auto& r : Engine::Get().config().assetRoots)
        s += (s.empty() ? "" : ", ") + r;
    return s.empty() ? "(no asset roots configured)" : s;
}

} // namespace engine
