// Scene and template costs: parsing a 500-object template, instantiating it, and loading a
// 2,000-object scene (read, parse, check, destroy the old scene, build and wake the new one),
// reloaded unchanged and read afresh.
#include "engine/core/Engine.h"
#include "engine/core/EventList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Register.h"
#include "engine/math/Color.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/JsonSupport.h"
#include "engine/scene/Register.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace engine;

// Generates JSON for trees of linked objects and times the stages that turn it into live objects:
// parsing, instantiating and loading a whole scene. ObjectJson writes single objects, TreeJson
// nests them, and Fixture stores four such trees as a scene in a temporary folder that its engine
// uses as asset root. The template and scene benchmarks each create a Fixture first, since it
// registers the types the JSON names. The last benchmark stands apart and feeds plain JSON text
// straight to the reader.
class Part : public MonoBehaviour {
public:
    int index = 0;
    float mass = 1.0f;
    std::string label;
    Vector3 offset;
    Color tint;
    Ref<GameObject> link;
    Ref<Part> next;
    std::vector<float> weights;
    EventList onHit;
    // Empty on purpose of the data: the onHit entries in the generated JSON name this method, so
    // it has to exist and be registered, but it adds no work of its own.
    void Hit() {}
};

// The names given here must match the keys that ObjectJson writes under "fields". It runs for
// every Fixture, so more than once in a process that runs several benchmarks.
void Register() {
    RegisterCoreTypes();
    RegisterSceneTypes();
    TypeRegistry::Instance()
        .Component<Part, MonoBehaviour>("Part")
        .Field("index", &Part::index)
        .Field("mass", &Part::mass)
        .Field("label", &Part::label)
        .Field("offset", &Part::offset)
        .Field("tint", &Part::tint)
        .Field("link", &Part::link)
        .Field("next", &Part::next)
        .Field("weights", &Part::weights)
        .Field("onHit", &Part::onHit)
        .Method("Hit", &Part::Hit);
}

// An object tree of `count` objects: groups of ten under each root child, every object with
// a Part whose references point at other objects of the tree.
std::string ObjectJson(int id, int count, int firstId) {
    // The text ends after the components array with the object's own brace still open, so that the
    // caller can add children or close it. "next" forms a ring within the tree: with firstId 501
    // and count 500, object 501 points to 502, and object 1000 gives (499 + 1) % 500 = 0 and
    // points back to 501.
    std::string s =
        "{\"id\": " + std::to_string(id) + ", \"name\": \"Part" + std::to_string(id) +
        "\", \"transform\": {\"position\": [" + std::to_string(id % 7) + ", 0, " + std::to_string(id % 5) +
        "], \"rotation\": [0, " + std::to_string(id % 360) +
        ", 0]}, \"components\": [{\"type\": \"Part\", "
        "\"fields\": {\"index\": " +
        std::to_string(id) +
        ", \"mass\": 2.5, \"label\": \"p\", "
        "\"offset\": [1, 2, 3], \"tint\": \"#FF8800\", \"link\": {\"ref\": " +
        std::to_string(firstId) +
        "}, \"next\": {\"ref\": " + std::to_string(firstId + (id - firstId + 1) % count) +
        ", \"component\": \"Part\"}, \"weights\": [0.5, 1.5], \"onHit\": [{\"target\": {\"ref\": " +
        std::to_string(firstId) + "}, \"component\": \"Part\", \"method\": \"Hit\"}]}}]";
    return s;
}

// Uses exactly `count` consecutive ids, the root included. For 500 objects, 499 remain below the
// root: 49 full groups of ten, then a last group of a parent and eight children. A count of 1
// skips the loop and leaves an empty children array.
std::string TreeJson(int count, int firstId) {
    std::string s = ObjectJson(firstId, count, firstId) + ", \"children\": [";
    int id = firstId + 1;
    bool firstGroup = true;
    while (id < firstId + count) {
        if (!firstGroup) s += ", ";
        firstGroup = false;
        s += ObjectJson(id, count, firstId) + ", \"children\": [";
        int group = id++;
        // Both limits matter: nine children complete a group, and the id check stops the last
        // group early so that no id passes the end of the tree.
        for (int k = 0; k < 9 && id < firstId + count; ++k, ++id)
            s += (k ? ", " : "") + ObjectJson(id, count, firstId) + "}";
        // Closes the group's children array and then the brace that ObjectJson left open for the
        // group parent.
        s += "]}";
        (void)group;
    }
    return s + "]}";
}

struct Fixture {
    std::filesystem::path root;
    std::unique_ptr<Engine> engine;

    Fixture() {
        Register();
        Debug::SetStderr(false);
        // The random suffix keeps runs that overlap in time from sharing a folder.
        root = std::filesystem::temp_directory_path() /
               ("cc-scene-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "scenes");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the engine is created.
        std::ofstream(root / "scenes/build.json") << R"({"scenes": [{"buildIndex": 0, "file": "Big.json"}]})";
        std::string scene = "{\"objects\": [";
        // The trees start at ids 1, 501, 1001 and 1501, so the 2,000 ids are unique in the file
        // and the references of a tree stay inside it.
        for (int r = 0; r < 4; ++r)
            scene += (r ? ", " : "") + TreeJson(500, 1 + r * 500);
        std::ofstream(root / "scenes/Big.json") << scene << "]}";
        EngineConfig config;
        config.assetRoots = {root.string()};
        engine = std::make_unique<Engine>(config);
    }
    ~Fixture() {
        // The engine goes first, while its asset folder still exists, and its messages during
        // destruction remain silenced.
        engine.reset();
        std::filesystem::remove_all(root);
        Debug::SetStderr(true);
    }
};

void BM_ParseTemplate500(benchmark::State& state) {
    Fixture f;
    std::string json = TreeJson(500, 1);
    for (auto _ : state) {
        std::string error;
        // The template is declared inside the loop, so its destruction belongs to the measured
        // time as well.
        auto t = Template::Parse(json, "bench", error);
        if (!t) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_ParseTemplate500)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplate500(benchmark::State& state) {
    Fixture f;
    std::string error;
    auto t = Template::Parse(TreeJson(500, 1), "bench", error);
    // A template with the wrong object count would give a figure for a different amount of work,
    // so the benchmark stops before the loop.
    if (!t || t->objectCount() != 500) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        GameObject* root = Instantiate(t);
        // Destroying the copy and stepping a frame happen off the clock. Without them the copies
        // would pile up and later iterations would run in an ever larger scene.
        state.PauseTiming();
        Object::DestroyImmediate(root);
        f.engine->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["objects"] = 500;
}
BENCHMARK(BM_InstantiateTemplate500)->Unit(benchmark::kMillisecond);

void BM_LoadScene2000(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        if (!SceneManager::LoadSceneNow(0)) state.SkipWithError("the scene did not load");
    }
    // Counted from the engine after the last load, so the report shows how many objects really
    // stood there.
    state.counters["objects"] = double(f.engine->objectCount());
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

// The same scene read as if for the first time: the file parsed and checked on every load
// (BM_LoadScene2000 reloads it unchanged, which builds from what the last load read).
void BM_LoadScene2000Cold(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        // Inside the timed part, so the cost of clearing the cache is included in the cold figure.
        Resources::ClearCache();
        if (!SceneManager::LoadSceneNow(0)) state.SkipWithError("the scene did not load");
    }
    state.counters["objects"] = double(f.engine->objectCount());
    // A rate is objects per second, and inverting it gives seconds per object: a load of 10 ms
    // yields 0.010 / 2000 = 0.000005, or 5 microseconds.
    state.counters["us_per_object"] = benchmark::Counter(
        2000.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadScene2000Cold)->Unit(benchmark::kMillisecond);

// Reading one JSON object with many keys (a generated record or a hand-made hostile file):
// the cost must grow linearly with the key count.
void BM_ReadObjectWithManyKeys(benchmark::State& state) {
    const int keys = int(state.range(0));
    std::string json = "{";
    // Three keys give {"key0": 0, "key1": 1, "key2": 2}. The keys are all different, so the size
    // check in the loop can expect exactly `keys` members.
    for (int i = 0; i < keys; ++i)
        json += (i ? ", \"key" : "\"key") + std::to_string(i) + "\": " + std::to_string(i);
    json += "}";
    for (auto _ : state) {
        detail::JsonDocument doc;
        std::string error;
        if (!detail::ParseJsonText(json, doc, error) || doc.root().size() != size_t(keys))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(doc);
    }
    state.SetComplexityN(keys);
    state.counters["keys"] = keys;
}
// Runs with 4,096, 16,384, 65,536 and 262,144 keys. Complexity() fits a growth curve to the four
// times, using the N set above, and that is where a cost worse than linear would show.
BENCHMARK(BM_ReadObjectWithManyKeys)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 18)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
