// Lookups the game makes every frame: GetComponent on an object carrying 8 components
// (the Transform and 7 behaviours, none of them registered with the type registry), and the
// world position of a child 6 levels deep when nothing has moved. Each prints the time of one
// call ("per_call").
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class PartA : public MonoBehaviour {};
class PartB : public MonoBehaviour {};
class PartC : public MonoBehaviour {};
class PartD : public MonoBehaviour {};
class PartE : public MonoBehaviour {};
class PartBase : public MonoBehaviour {};
class PartF : public PartBase {};
class PartG : public PartBase {};

GameObject* EightComponents() {
    GameObject* go = GameObject::Create("Eight");
    go->AddComponent<PartA>();
    go->AddComponent<PartB>();
    go->AddComponent<PartC>();
    go->AddComponent<PartD>();
    go->AddComponent<PartE>();
    go->AddComponent<PartF>();
    go->AddComponent<PartG>();
    return go;
}

void PerCall(benchmark::State& state) {
    state.counters["per_call"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The last of the 8: every component is looked at once.
void BM_GetComponentLast(benchmark::State& state) {
    Debug::SetStderr(false);
    Engine engine;
    GameObject* go = EightComponents();
    for (auto _ : state) {
        benchmark::DoNotOptimize(go);
        benchmark::DoNotOptimize(go->GetComponent<PartG>());
    }
    PerCall(state);
}

// A type the object does not carry (the answer is nullptr after all 8).
void BM_GetComponentMissing(benchmark::State& state) {
    Debug::SetStderr(false);
    Engine engine;
    GameObject* go = EightComponents();
    class Absent : public MonoBehaviour {};
    for (auto _ : state) {
        benchmark::DoNotOptimize(go);
        benchmark::DoNotOptimize(go->GetComponent<Absent>());
    }
    PerCall(state);
}

// A base class: the first component deriving from it (the 7th).
void BM_GetComponentBase(benchmark::State& state) {
    Debug::SetStderr(false);
    Engine engine;
    GameObject* go = EightComponents();
    for (auto _ : state) {
        benchmark::DoNotOptimize(go);
        benchmark::DoNotOptimize(go->GetComponent<PartBase>());
    }
    PerCall(state);
}

Transform* Chain(int depth) {
    Transform* t = nullptr;
    for (int i = 0; i <= depth; ++i) {
        GameObject* go = GameObject::Create("Level", t);
        go->transform()->SetLocalPosition({1.0f, 0.5f * float(i), -2.0f});
        go->transform()->SetLocalRotation(Quaternion::Euler({0.0f, 15.0f * float(i), 5.0f}));
        go->transform()->SetLocalScale({1.0f, 1.1f, 1.0f});
        t = go->transform();
    }
    return t;
}

void BM_DeepPosition(benchmark::State& state) {
    Debug::SetStderr(false);
    Engine engine;
    Transform* leaf = Chain(6);
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf);
        benchmark::DoNotOptimize(leaf->position());
    }
    PerCall(state);
}

void BM_DeepMatrix(benchmark::State& state) {
    Debug::SetStderr(false);
    Engine engine;
    Transform* leaf = Chain(6);
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf);
        benchmark::DoNotOptimize(leaf->localToWorldMatrix());
    }
    PerCall(state);
}

// The root moves every call: the cost of bringing the child up to date again.
void BM_DeepPositionAfterRootMove(benchmark::State& state) {
    Debug::SetStderr(false);
    Engine engine;
    Transform* leaf = Chain(6);
    Transform* root = leaf->root();
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.001f;
        root->SetLocalPosition({x, 0.0f, 0.0f});
        benchmark::DoNotOptimize(leaf->position());
    }
    PerCall(state);
}

} // namespace

BENCHMARK(BM_GetComponentLast);
BENCHMARK(BM_GetComponentMissing);
BENCHMARK(BM_GetComponentBase);
BENCHMARK(BM_DeepPosition);
BENCHMARK(BM_DeepMatrix);
BENCHMARK(BM_DeepPositionAfterRootMove);
BENCHMARK_MAIN();
