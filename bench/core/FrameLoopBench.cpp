// Cost of the frame loop per behaviour callback: 1,000 objects with 3 behaviours each.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Small bodies so that the figure is the loop's own cost, not the work inside.
class Spinner : public MonoBehaviour {
public:
    float angle = 0.0f;

protected:
    void FixedUpdate() override { angle += 0.5f; }
    void Update() override { angle += Time::deltaTime(); }
    void LateUpdate() override { angle *= 0.999f; }
};

void BM_HeadlessFrames(benchmark::State& state) {
    Debug::SetStderr(false);
    Engine engine;
    const int objects = int(state.range(0));
    for (int i = 0; i < objects; ++i) {
        GameObject* go = GameObject::Create("Obj");
        for (int k = 0; k < 3; ++k)
            go->AddComponent<Spinner>();
    }
    engine.Step(engine.config().headlessStep);
    // At 60 fps with 0.02 s physics steps there are 5 fixed steps per 6 frames, so a frame
    // makes (5/6 + 1 + 1) callbacks per behaviour on average.
    for (auto _ : state)
        engine.Step(engine.config().headlessStep);
    double callbacksPerFrame = objects * 3 * (5.0 / 6.0 + 2.0);
    // Seconds per callback (printed with an SI prefix: 6n = 6 ns).
    state.counters["per_callback"] = benchmark::Counter(
        callbacksPerFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_HeadlessFrames)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
