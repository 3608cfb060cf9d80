/*
 * Tries out designer data and gathers the problems into one report. Scenes and records are parsed
 * directly, with a Diagnostics for each file, while the build list and templates go through their
 * usual loaders, whose errors are picked out of the log. A bad file adds its lines and the check
 * moves on to the next.
 */
#include "engine/scene/ContentCheck.h"

#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateReader.h"
#include "engine/scene/ValueCodec.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace engine {

using namespace detail;
namespace fs = std::filesystem;

namespace {

bool ReadDoc(const std::string& file, JsonDocument& doc, Diagnostics& d) {
    auto text = FileUtil::ReadAll(file);
    std::string error;
    if (!text)
        d.Error("", "cannot read the file");
    else if (!ParseJsonText(*text, doc, error))
        d.Error("", error);
    return d.ok();
}

// Collects the log's errors while f runs (Resources reports through the log).
template <class F> std::vector<std::string> LoggedErrors(F&& f) {
    LogCapture capture;
    f();
    std::vector<std::string> out;
    for (auto& e : capture.Entries())
        if (e.type == LogType::Error) out.push_back(e.message);
    return out;
}

} // namespace

ContentReport CheckContent() {
    ContentReport report;
    auto add = [&](const std::vector<std::string>& lines) {
        report.errors.insert(report.errors.end(), lines.begin(), lines.end());
    };
    if (!Engine::Exists()) {
        report.errors.push_back("CheckContent: no engine runs");
        return report;
    }

    // Scenes of the build list.
    std::vector<SceneBuildEntry> build;
    add(LoggedErrors([&] { build = SceneManager::buildScenes(); }));
    if (build.empty()) report.errors.push_back("CheckContent: the build list is empty or missing");
    for (const SceneBuildEntry& e : build) {
        Diagnostics d(e.file);
        JsonDocument doc;
        if (!FileUtil::Exists(e.file))
            d.Error("", "scene file of build index " + std::to_string(e.buildIndex) + " is missing");
        else if (ReadDoc(e.file, doc, d))
            TemplateReader(e.name, d).ReadScene(doc);
        add(d.errors());
        // Counted even when the file is missing or bad, so scenes ends up as the length of the
        // build list.
        ++report.scenes;
    }

    // Resources: the first root that has a path is the one that loads.
    std::set<std::string> seen;
    for (const std::string& root : Engine::Get().config().assetRoots) {
        fs::path base = fs::path(root) / "resources";
        std::error_code ec;
        // A root without a resources folder is skipped and is not an error.
        if (!fs::is_directory(base, ec)) continue;
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
        // Directory iteration has no fixed order; sorting keeps the report the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::string path = fs::relative(file, base).replace_extension().generic_string();
            // If two roots both hold resources/ui/Menu.json, the path is ui/Menu both times, so
            // the insert fails for the second root and its copy is not checked.
            if (!seen.insert(path).second) continue;
            // The bare file name decides, whatever the folder: x/GameData.json looks up GameData.
            // A name that belongs to a component type is still treated as a template.
            const TypeInfo* record = TypeRegistry::Instance().Find(file.stem().string());
            if (record && !record->isComponent) {
                Diagnostics d(file.string());
                JsonDocument doc;
                ReadOptions options;
                std::vector<FieldValue> fields;
                if (ReadDoc(file.string(), doc, d)) ReadFields(doc, *record, JsonPlace(), options, fields, d);
                add(d.errors());
                ++report.records;
            } else {
                add(LoggedErrors([&] { Resources::Load(path); }));
                ++report.templates;
            }
        }
    }
    return report;
}

} // namespace engine
