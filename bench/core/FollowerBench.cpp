// Cost of moving along a path: 31 path followers on three square loops of straight segments
// (the traffic of the world benchmark without its physics), each the root of six child
// objects like a traffic car's bodies, with every follower's pose read once per physics step
// as the body sync reads it. Counter "per_follower" = frame time / 31: besides the followers'
// own updates it holds the frame loop's cost (its dispatch of the 31 Update calls) and the
// pose reads.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

/// Reads each follower's world pose per physics step (what the body sync of a kinematic
/// body does), so that their transforms are looked at between moves.
class PoseReader : public MonoBehaviour {
public:
    std::vector<Transform*> watched;
    float sum = 0.0f;

protected:
    void FixedUpdate() override {
        for (Transform* t : watched) {
            Vector3 p = t->position();
            Quaternion q = t->rotation();
            sum += p.x + q.y;
        }
    }
};

SplinePath* Loop(float h) {
    auto* path = GameObject::Create("Loop")->AddComponent<SplinePath>();
    path->type = SplineType::Linear;
    path->isClosed = true;
    path->SetPoints({SplinePoint({-h, 0.02f, -h}), SplinePoint({h, 0.02f, -h}), SplinePoint({h, 0.02f, h}),
                     SplinePoint({-h, 0.02f, h})});
    return path;
}

void BM_Followers(benchmark::State& state) {
    Debug::SetStderr(false);
    Engine engine;
    auto* reader = GameObject::Create("Reader")->AddComponent<PoseReader>();
    constexpr int kFollowers = 31;
    std::vector<SplinePath*> loops = {Loop(60.0f), Loop(75.0f), Loop(90.0f)};
    for (int i = 0; i < kFollowers; ++i) {
        GameObject* car = GameObject::Create("Car");
        for (int k = 0; k < 6; ++k)
            GameObject::Create("Body", car->transform())->SetActive(k == i % 6);
        auto* f = car->AddComponent<SplineFollower>();
        f->spline = Ref<SplinePath>(loops[size_t(i % 3)]);
        f->wrapMode = SplineWrapMode::Loop;
        f->followSpeed = 8.0f + float(i % 5);
        f->startPercent = 0.1 * (i / 3);
        reader->watched.push_back(car->transform());
    }
    for (int i = 0; i < 60; ++i)
        engine.Step(1.0f / 60.0f);
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(reader->sum);
    state.counters["per_follower"] = benchmark::Counter(
        kFollowers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_Followers)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
