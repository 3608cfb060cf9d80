// A pooled object taken and given back, beside making and destroying the same object: the
// saving the pool is for. The template is a small prop (a body and two children); the pooled
// hooks are empty so that the figure is the pool's own cost.
#include "core/pool/IPoolable.h"
#include "core/pool/PoolingSystem.h"
#include "core/singletons/Register.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Register.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Register.h"
#include "engine/scene/Template.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace engine;

namespace {

class Prop : public MonoBehaviour, public IPoolable {
public:
    int ID() const override { return 1; }
    Transform* transform() const override { return MonoBehaviour::transform(); }
    void Init() override {}
    void Spawn() override {}
    void Reset() override {}
};

std::shared_ptr<const Template> PropTemplate() {
    static bool registered = false;
    if (!registered) {
        RegisterCoreTypes();
        RegisterSceneTypes();
        RegisterSingletonTypes();
        TypeRegistry::Instance().Component<Prop, MonoBehaviour>("BenchProp");
        registered = true;
    }
    std::string error;
    auto t = Template::Parse(R"({"name": "Prop", "components": [{"type": "BenchProp"}],
        "children": [{"name": "Top", "transform": {"position": [0, 1, 0]}}, {"name": "Side"}]})",
                             "bench prop", error);
    if (!t) {
        Debug::LogError(error);
        std::abort();
    }
    return t;
}

void BM_PoolTakeAndReturn(benchmark::State& state) {
    Debug::SetStderr(false);
    auto tmpl = PropTemplate();
    Engine engine;
    auto* pools = GameObject::Create("Pools")->AddComponent<PoolingSystem>();
    Pool pool;
    pool._prefab = tmpl;
    pool._poolSize = 10;
    pools->_pools.push_back(pool);
    pools->Init();
    for (auto _ : state) {
        Prop* p = pools->GetObjectOfType<Prop>(1);
        p->gameObject()->SetActive(true);
        pools->BackToPool(1, p);
    }
}

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Debug::SetStderr(false);
    auto tmpl = PropTemplate();
    Engine engine;
    for (auto _ : state) {
        GameObject* go = Instantiate(tmpl);
        benchmark::DoNotOptimize(go);
        Object::DestroyImmediate(go);
    }
}

} // namespace

BENCHMARK(BM_PoolTakeAndReturn)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
