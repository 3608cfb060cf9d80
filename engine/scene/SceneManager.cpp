/*
 * Turns a build index or name into a loaded scene: the build list gives the file, the file is read
 * and parsed, the result is checked into template data, and that data replaces the loaded scenes.
 * LoadSceneNow runs the whole path in one call, and LoadScene only stores an index for
 * RunPendingSceneLoad to pass to it. LoadSceneAsync reads and parses on a worker thread, then
 * AdvanceAsyncSceneLoads takes the load through the remaining stages from a queue. The paths share
 * the state behind S(), which the worker does not touch.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/JsonSupport.h"
#include "engine/scene/ResourcesInternal.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/TemplateData.h"
#include "engine/scene/TemplateReader.h"

#include <deque>
#include <filesystem>
#include <future>

namespace engine {

using namespace detail;

namespace {

using ParsedFile = ParsedSceneFile;

// Reads a scene file and parses it, unless its text is that of `known` (an earlier load's).
ParsedFile ReadAndParse(const std::string& file, std::shared_ptr<const CheckedSceneFile> known) {
    ParsedFile out;
    auto text = FileUtil::ReadAll(file);
    if (!text) {
        // Errors are returned rather than logged because this can run on a worker thread; the
        // caller logs them.
        out.error = file + ": cannot read the scene file";
    } else if (known && known->text == *text) {
        // Here text and doc stay empty, so CheckScene has to look at unchanged before it uses doc.
        out.unchanged = std::move(known);
    } else if (std::string e; !ParseJsonText(*text, out.doc, e)) {
        out.error = file + ": " + e;
    } else {
        // The text travels with the document because CheckScene stores it as the key for
        // recognising an unchanged file next time.
        out.text = std::move(*text);
    }
    return out;
}

using AsyncLoad = AsyncSceneLoad;
using State = SceneLoadState;

State& S() {
    // With no engine there is nothing to load into; a blank state answers (no build list).
    if (!Engine::Exists()) {
        static thread_local State detached;
        // Wiped on each call, so nothing written to the detached state lasts until the next S() on
        // this thread.
        detached = State{};
        return detached;
    }
    return SceneModule::Get().loading;
}

void ReadBuildList() {
    State& s = S();
    // The list is reused only while the scene system is installed; otherwise each call reads it
    // again.
    if (s.buildRead && EnsureSceneSystem()) return;
    // Set before reading, so a missing or faulty list is reported once and stays empty until
    // ResetSceneManager, instead of being read and logged on every query.
    s.buildRead = true;
    s.build.clear();
    if (!Engine::Exists()) return;
    std::string file;
    std::string root;
    for (auto& r : Engine::Get().config().assetRoots) {
        std::string f = FileUtil::Join(r, "scenes/build.json");
        if (FileUtil::Exists(f)) {
            file = f;
            root = r;
            break;
        }
    }
    if (file.empty()) {
        Debug::LogError("SceneManager: no scenes/build.json in the asset roots");
        return;
    }
    Diagnostics d(file);
    JsonDocument parsed;
    const Json& doc = parsed.root();
    std::string error;
    auto text = FileUtil::ReadAll(file);
    // The order of these tests matters: each one relies on the earlier ones having passed, and doc
    // has content only after ParseJsonText has filled parsed.
    if (!text)
        d.Error("", "cannot read the file");
    else if (!ParseJsonText(*text, parsed, error))
        d.Error("", error);
    else if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        d.Error("", "expected {\"scenes\": [{\"buildIndex\": 0, \"file\": \"Loading.json\"}, ...]}");
    std::vector<SceneBuildEntry> build;
    if (d.ok()) {
        const Json& list = doc["scenes"];
        for (size_t i = 0; i < list.size(); ++i) {
            std::string ptr = Child("/scenes", i);
            const Json& e = list[i];
            if (!e.is_object() || !e.contains("file") || !e["file"].is_string()) {
                d.Error(ptr, "expected {\"buildIndex\": " + std::to_string(i) + ", \"file\": \"Name.json\"}");
                continue;
            }
            // Errors are collected without stopping, so one run reports the problems of all
            // entries. A single error is enough to reject the whole list further down.
            for (auto it = e.begin(); it != e.end(); ++it)
                if (it.key() != "file" && it.key() != "buildIndex")
                    d.Error(Child(ptr, it.key()), "unknown key in a build entry (keys: buildIndex, file)");
            // buildIndex may be left out, but if given it must equal the position: the third entry
            // (i = 2) accepts 2 and rejects 3. This is what lets Entry use a build index directly
            // as a vector index.
            if (e.contains("buildIndex") &&
                (!e["buildIndex"].is_number_integer() || e["buildIndex"].get<int64_t>() != int64_t(i)))
                d.Error(Child(ptr, "buildIndex"),
                        "build indices run 0, 1, 2, ... in list order; expected " + std::to_string(i));
            SceneBuildEntry entry;
            entry.buildIndex = int(i);
            std::string name = e["file"].get<std::string>();
            if (!IsInsideRoot(name)) {
                d.Error(Child(ptr, "file"),
                        "a scene file is named relative to the scenes folder, without \"..\"");
                continue;
            }
            // The name drops folder and extension, so "a/Game.json" and "b/Game.json" are both
            // "Game".
            entry.name = std::filesystem::path(name).stem().string();
            // Scene files are looked up over all roots, like resources.
            entry.file = FileUtil::Join(FileUtil::Join(root, "scenes"), name);
            for (auto& r : Engine::Get().config().assetRoots)
                if (std::string f = FileUtil::Join(FileUtil::Join(r, "scenes"), name); FileUtil::Exists(f)) {
                    entry.file = f;
                    break;
                }
            build.push_back(std::move(entry));
        }
    }
    if (!d.ok()) {
        for (auto& line : d.errors())
            Debug::LogError(line);
        return;
    }
    // Stored only when the list is free of errors; after a failure the list cleared above remains
    // empty.
    s.build = std::move(build);
}

// Returns nullptr outside 0..size-1. The pointer leads into the build list and is good only until
// that list is read again or reset, so callers copy the entry if they need it longer.
const SceneBuildEntry* Entry(int buildIndex) {
    ReadBuildList();
    const auto& b = S().build;
    if (buildIndex < 0 || buildIndex >= int(b.size())) return nullptr;
    return &b[size_t(buildIndex)];
}

// With duplicate names the lowest build index is returned; -1 means no match.
int IndexOf(std::string_view name) {
    ReadBuildList();
    for (auto& e : S().build)
        if (e.name == name) return e.buildIndex;
    return -1;
}

std::string BadIndex(int buildIndex) {
    return "SceneManager: no scene with build index " + std::to_string(buildIndex) + " (the build list has " +
           std::to_string(S().build.size()) + ")";
}

// The shared_ptr keeps the earlier result alive for a worker even if the cache entry is replaced
// or erased meanwhile.
std::shared_ptr<const CheckedSceneFile> KnownScene(const std::string& file) {
    if (!EnsureSceneSystem()) return nullptr;
    auto& known = S().checked;
    auto it = known.find(file);
    return it == known.end() ? nullptr : it->second;
}

// The scene's objects from the parsed file (nullptr with the errors in d), kept for the next
// load of the same text.
std::shared_ptr<const TemplateData> CheckScene(const SceneBuildEntry& entry, ParsedFile& parsed,
                                               Diagnostics& d) {
    // Same text as last time, so the checked data is reused and the reader does not run.
    if (parsed.unchanged) return parsed.unchanged->data;
    TemplateReader reader(entry.name, d);
    std::shared_ptr<const TemplateData> data = reader.ReadScene(parsed.doc);
    // Nothing is cached unless the system is installed, since its shutdown hook is what clears the
    // cache. A file that fails the check also loses its older entry, which belonged to a different
    // text.
    if (EnsureSceneSystem()) {
        if (data)
            S().checked[entry.file] =
                std::make_shared<CheckedSceneFile>(CheckedSceneFile{std::move(parsed.text), data});
        else
            S().checked.erase(entry.file);
    }
    return data;
}

// Replaces the loaded scenes with the new one: the old objects go first (OnDisable and
// OnDestroy), except those kept across loads; then the new objects are built and woken.
void Activate(const SceneBuildEntry& entry, const TemplateData& data) {
    Engine& engine = Engine::Get();
    // Copied before CreateScene, so the unload loop covers the previous scenes and not the new
    // one.
    std::vector<Scene> old = engine.loadedScenes();
    Scene scene = engine.CreateScene(entry.name, entry.buildIndex, entry.file);
    for (const Scene& s : old)
        engine.UnloadScene(s.handle);
    // The new scene is made active before its objects are built, so code that runs as they wake
    // gets it from GetActiveScene.
    engine.SetActiveScene(scene.handle);
    engine.MarkSceneLoaded(scene.handle, true);
    BuildObjects(data, nullptr, BuildOptions{});
}

} // namespace

namespace detail {

void RunPendingSceneLoad() {
    State& s = S();
    if (s.pending < 0) return;
    int index = s.pending;
    // Cleared before the load, so that a LoadScene call made by an object waking in the new scene
    // is kept for the next run instead of being overwritten.
    s.pending = -1;
    SceneManager::LoadSceneNow(index);
}

void AdvanceAsyncSceneLoads() {
    State& s = S();
    if (s.loads.empty()) return;
    // One step per frame for the operation at the front, so that a load takes the same
    // number of frames on every run whatever the worker thread's speed.
    std::shared_ptr<AsyncLoad> load = s.loads.front();
    auto fail = [&](std::string error) {
        s.loads.pop_front();
        load->op->Fail(std::move(error));
    };
    // The bad index was already logged by LoadSceneAsync, so only the operation is told, once its
    // turn in the queue comes.
    if (!load->failure.empty()) {
        s.loads.pop_front();
        load->op->Fail(load->failure);
        return;
    }
    switch (load->stage) {
    case AsyncLoad::Stage::Parsing: {
        // get() blocks until the worker is done, which keeps the frame count independent of its
        // speed. It may be called only once per future, and the load leaves this stage or the
        // queue right after.
        ParsedFile parsed = load->parsed.get();
        if (!parsed.error.empty()) {
            Debug::LogError(parsed.error);
            return fail(parsed.error);
        }
        Diagnostics d(load->entry.file);
        load->data = CheckScene(load->entry, parsed, d);
        if (!load->data) {
            for (auto& line : d.errors())
                Debug::LogError(line);
            return fail(d.Text());
        }
        load->stage = AsyncLoad::Stage::Checking;
        load->op->SetProgress(0.5f);
        break;
    }
    // No work is done here; the stage spends one step. An unhindered load takes three calls:
    // progress 0.5, then 0.9, then activation.
    case AsyncLoad::Stage::Checking:
        load->stage = AsyncLoad::Stage::Ready;
        load->op->SetProgress(0.9f);
        break;
    case AsyncLoad::Stage::Ready:
        // A load held back by allowSceneActivation stays at the front, so the loads queued behind
        // it wait too.
        if (!load->op->allowSceneActivation) break;
        // Removed before Activate, so code run by the scene change finds a queue without this
        // load. Finish comes last, when the new scene is in place.
        s.loads.pop_front();
        Activate(load->entry, *load->data);
        load->op->Finish();
        break;
    }
}

void ResetSceneManager() {
    State& s = S();
    // Wait for workers still reading so that none outlives the engine.
    for (auto& l : s.loads)
        if (l->parsed.valid()) l->parsed.wait();
    // This also drops the pending index, the build list and the checked files, so the next use
    // starts by reading build.json again.
    s = State{};
}

} // namespace detail

// The index is checked at once but the load waits for RunPendingSceneLoad. The system is installed
// first because its hook is what picks the request up.
void SceneManager::LoadScene(int buildIndex) {
    EnsureSceneSystem();
    if (!Entry(buildIndex)) {
        Debug::LogError(BadIndex(buildIndex));
        return;
    }
    // There is one slot: of several requests made before the next run, the last one wins.
    S().pending = buildIndex;
}

void SceneManager::LoadScene(std::string_view sceneName) {
    int index = IndexOf(sceneName);
    if (index < 0) {
        Debug::LogError("SceneManager: no scene named \"" + std::string(sceneName) + "\" in the build list");
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    EnsureSceneSystem();
    auto load = std::make_shared<AsyncLoad>();
    load->op = std::make_shared<AsyncOperation>();
    if (const SceneBuildEntry* e = Entry(buildIndex)) {
        load->entry = *e;
        std::string file = e->file;
        // The worker gets its own copies of the path and the known file, both taken here on the
        // calling thread. launch::async rules out a deferred task, which would do the reading
        // inside get().
        load->parsed = std::async(std::launch::async,
                                  [file, known = KnownScene(file)] { return ReadAndParse(file, known); });
    } else {
        load->failure = BadIndex(buildIndex);
        Debug::LogError(load->failure);
    }
    // Failed requests are queued as well, so operations are answered in the order they were
    // requested.
    S().loads.push_back(load);
    return load->op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view sceneName) {
    int index = IndexOf(sceneName);
    if (index < 0) {
        Debug::LogError("SceneManager: no scene named \"" + std::string(sceneName) + "\" in the build list");
        // -1 is never a valid index, so this takes the bad-index path and still returns an
        // operation.
        return LoadSceneAsync(-1);
    }
    return LoadSceneAsync(index);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    EnsureSceneSystem();
    const SceneBuildEntry* e = Entry(buildIndex);
    if (!e) {
        Debug::LogError(BadIndex(buildIndex));
        return false;
    }
    // Copied because the pointer leads into the build list, while the entry is needed until the
    // scene change is over.
    SceneBuildEntry entry = *e;
    ParsedFile parsed = ReadAndParse(entry.file, KnownScene(entry.file));
    if (!parsed.error.empty()) {
        Debug::LogError(parsed.error);
        return false;
    }
    Diagnostics d(entry.file);
    auto data = CheckScene(entry, parsed, d);
    if (!data) {
        for (auto& line : d.errors())
            Debug::LogError(line);
        return false;
    }
    Activate(entry, *data);
    return true;
}

Scene SceneManager::GetActiveScene() {
    return Engine::Get().activeScene();
}

int SceneManager::sceneCountInBuildSettings() {
    ReadBuildList();
    return int(S().build.size());
}

// The reference leads into the shared state, so its contents change when the list is read again or
// reset.
const std::vector<SceneBuildEntry>& SceneManager::buildScenes() {
    ReadBuildList();
    return S().build;
}

} // namespace engine
