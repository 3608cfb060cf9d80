// Resources: designer data loaded by its resource path. "Levels/Level_7" names the file
// resources/Levels/Level_7.json in the first asset root (EngineConfig::assetRoots, searched
// in order) that has it. Templates and records are JSON; other asset types (sprites,
// materials, audio clips, ...) are loaded by the loader their folder registers. Everything
// loaded is cached for the life of the engine, so the same path gives the same object.
// Main thread only.
#pragma once

#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
public:
    /// Loads an asset of type T from its resource path; sets error and returns nullptr on failure.
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path, std::string& error)>;

    /// The parsed template at resources/<path>.json (cached). nullptr, with the error logged
    /// (file and JSON location), when it is absent or bad.
    static std::shared_ptr<const Template> Load(std::string_view path);

    /// An asset of a registered asset type (cached per type and path). nullptr, with the error
    /// logged, when no loader is registered for T or the loader fails.
    template <class T> static std::shared_ptr<T> LoadAsset(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAssetRaw(typeid(T), path, true));
    }

    /// A registered plain record read from resources/<path>.json (the file holds the record's
    /// fields; missing fields keep their defaults). Cached: the same path gives the same
    /// record. nullptr when the file is absent (not an error); nullptr and a logged error when
    /// it is malformed or holds an unknown field or a value of the wrong type.
    template <class T> static std::shared_ptr<T> LoadRecord(std::string_view path) {
        return std::static_pointer_cast<T>(LoadRecordRaw(
            typeid(T), path, [] { return std::static_pointer_cast<void>(std::make_shared<T>()); }));
    }

    /// Registers (or replaces) the loader for asset type T. Loaders stay registered across
    /// engine restarts; loaded assets do not.
    template <class T> static void RegisterLoader(Loader<T> loader) {
        RegisterLoaderRaw(typeid(T),
                          [loader = std::move(loader)](const std::string& path, std::string& error) {
                              return std::static_pointer_cast<void>(loader(path, error));
                          });
    }
    template <class T> static bool HasLoader() { return HasLoaderRaw(typeid(T)); }

    /// The first existing file <root>/<relativePath> over the asset roots, or "" (for loaders).
    static std::string FindFile(std::string_view relativePath);
    /// The asset roots FindFile searches, for error messages ("assets, build/assets").
    static std::string RootsText();
    /// The resource path an asset was loaded from, or "" when it did not come from Resources.
    static std::string PathOf(const void* asset);
    /// Forgets every cached template, asset and record (tests, tools).
    static void ClearCache();

    // Type-erased entry points behind the templates above.
    using RawLoader = std::function<std::shared_ptr<void>(const std::string& path, std::string& error)>;
    static std::shared_ptr<void> LoadAssetRaw(std::type_index type, std::string_view path, bool logErrors,
                                              std::string* error = nullptr);
    static std::shared_ptr<void> LoadRecordRaw(std::type_index type, std::string_view path,
                                               const std::function<std::shared_ptr<void>()>& make);
    static void RegisterLoaderRaw(std::type_index type, RawLoader loader);
    static bool HasLoaderRaw(std::type_index type);
};

} // namespace engine
