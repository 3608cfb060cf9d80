#include "app/autoplay/WorldBot.h"

#include "world/passengers/Passenger.h"
#include "world/traffic/LightChecker.h"
#include "world/train/TrainMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cockpit {

namespace {

using namespace engine;

/// km/h when nothing is in the way.
constexpr float kOpenRoad = 1000.0f;
/// Metres from the car's centre to its front bumper.
constexpr float kHalfLength = 2.4f;
/// Metres short of the line the bot stops at.
constexpr float kStandOff = 1.5f;
/// km/h allowed per metre still to go (a gentle approach on a car that coasts when let go).
constexpr float kPerMetre = 1.6f;
/// Seconds before a train's departure at which the bot no longer starts across.
constexpr float kTrainMargin = 3.5f;
/// Half the width of the lane the bot looks along, metres.
constexpr float kLaneHalfWidth = 3.0f;

/// The speed limit for something to stop short of at a point: none when the point is behind
/// the car, off its lane or far ahead.
float LimitFor(const Transform& car, Vector3 point, bool forward, float reach) {
    Vector3 local = car.InverseTransformPoint(point);
    float ahead = forward ? local.z : -local.z;
    if (ahead <= 0.0f || ahead > reach || std::fabs(local.x) > kLaneHalfWidth) return kOpenRoad;
    float toGo = ahead - kHalfLength - kStandOff;
    return std::max(0.0f, toGo * kPerMetre);
}

} // namespace

namespace {

/// The level's stop lines, trains and passengers, found once per level: scanning the scene
/// every frame would cost more than the level itself.
struct WorldCache {
    int level = 0;
    std::vector<Ref<LightChecker>> checkers;
    std::vector<Ref<TrainMovement>> trains;
    std::vector<Ref<Passenger>> passengers;

    void Refresh(int levelId) {
        if (levelId == level) return;
        level = levelId;
        checkers.clear();
        trains.clear();
        passengers.clear();
        for (LightChecker* c : GameObject::FindObjectsOfType<LightChecker>())
            checkers.emplace_back(c);
        for (TrainMovement* t : GameObject::FindObjectsOfType<TrainMovement>())
            trains.emplace_back(t);
        for (Passenger* p : GameObject::FindObjectsOfType<Passenger>())
            passengers.emplace_back(p);
    }
};

WorldCache& Cache() {
    static WorldCache cache;
    return cache;
}

} // namespace

float WorldSpeedLimit(const Transform& car, bool forward, int levelId) {
    WorldCache& cache = Cache();
    cache.Refresh(levelId);
    float limit = kOpenRoad;
    for (auto& ref : cache.checkers) {
        LightChecker* checker = ref.get();
        if (!checker || !checker->isActiveAndEnabled() || !checker->IsRedLight()) continue;
        // Only stop lines that face the way the car drives: a line for the crossing traffic
        // lies across the car's path but faces sideways.
        float facing =
            Vector3::Dot(checker->transform()->forward(), car.forward() * (forward ? 1.0f : -1.0f));
        if (facing < 0.7f) continue;
        limit = std::min(limit, LimitFor(car, checker->transform()->position(), forward, 40.0f));
    }
    for (auto& ref : cache.trains) {
        TrainMovement* train = ref.get();
        if (!train || !train->isActiveAndEnabled()) continue;
        if (!train->isMoving && train->timer > kTrainMargin) continue;
        SplinePath* track = train->spline ? train->spline->spline.get() : nullptr;
        if (!track) continue;
        Vector3 crossing = track->EvaluatePosition(track->Project(car.position()));
        // The near rail: stop short of the train's own half width as well.
        Vector3 toCrossing = crossing - car.position();
        Vector3 along = toCrossing.sqrMagnitude() > 0.0f ? toCrossing.normalized() : car.forward();
        limit = std::min(limit, LimitFor(car, crossing - along * 2.5f, forward, 40.0f));
    }
    // A taxi waits for its passenger to get in.
    for (auto& ref : cache.passengers)
        if (ref && ref->taxiPassenger && ref->walking()) return 0.0f;
    return limit;
}

} // namespace cockpit
