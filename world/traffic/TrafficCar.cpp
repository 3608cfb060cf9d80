#include "world/traffic/TrafficCar.h"

#include "world/traffic/LightChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <memory>

using namespace engine;

namespace {
/// The first contact's normal, or zero when the contact came without points.
Vector3 FirstNormal(const Collision& c) {
    return c.contacts.empty() ? Vector3::zero() : c.contacts.front().normal;
}

/// Changes whenever a traffic car is enabled or disabled.
uint64_t gLiveGeneration = 0;

/// Where the cars stand on their paths during one physics step's FixedUpdate calls (cars move
/// in Update, so the places hold for the whole round): per path the cars in order of their
/// fraction. The first car to ask in a step brings it up to date. Cars keep their paths and
/// nearly always their order from one step to the next, so the lineup is kept: the step
/// reads each car's fraction again and repairs the order with an insertion pass. It is made
/// afresh when the set of cars changed, or when a car's path, follower, length or knock-out
/// did, or when any component came or went (a follower or a path may be gone).
struct Lineup {
    struct Car {
        double percent;
        float length;
        const void* car;
        /// Index in `filed`.
        uint32_t filedAt;
    };
    struct Path {
        SplinePath* path;
        std::vector<Car> cars;
        float longest = 0.0f;
    };
    /// Every live car as it was filed: in the lineup of a path, or left out (knocked out,
    /// or with no path). The path is told by its life token, held here so that no other
    /// object's token can take its address while the entry lasts.
    struct Filed {
        const TrafficCar* car;
        const SplineFollower* follower;
        std::shared_ptr<LifeToken> pathLife;
        bool collided;
        float length;
    };
    double fixedTime = -1.0;
    int frame = -1;
    uint64_t generation = ~uint64_t(0), hierarchy = 0;
    std::vector<Path> paths;
    std::vector<Filed> filed;

    Path* Find(const SplinePath* path) {
        for (Path& p : paths)
            if (p.path == path) return &p;
        return nullptr;
    }
};

Lineup& CurrentLineup() {
    static Lineup lineup;
    return lineup;
}
} // namespace

void TrafficCar::Awake() {
    if (!cars.empty()) {
        int pick = Random::Range(0, int(cars.size()));
        if (cars[size_t(pick)]) cars[size_t(pick)]->SetActive(true);
    }
    if (splineFollower) splineFollower->SetFollowSpeed(followSpeed);
    if (auto* box = GetComponent<BoxCollider>()) _length = box->size.z * transform()->lossyScale().z;
}

void TrafficCar::OnEnable() {
    Live().push_back(this);
    ++gLiveGeneration;
}

void TrafficCar::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    ++gLiveGeneration;
}

std::vector<TrafficCar*>& TrafficCar::Live() {
    static std::vector<TrafficCar*> live;
    return live;
}

void TrafficCar::FixedUpdate() {
    SplineFollower* mine = splineFollower.get();
    if (queueGap <= 0.0f || collidedWithPlayer || !mine || !mine->follow || !mine->enabled()) return;
    SplinePath* path = mine->spline.get();
    if (!path) return;
    // The gap to the nearest car ahead on the same path, measured along the path (bumper to
    // bumper, with the cars' lengths as their colliders give them). A path that loops wraps.
    const double length = path->CalculateLength();
    if (length <= 0.0) return;
    bool blocked = GapAhead(*mine, path, length) < double(queueGap);
    if (blocked) {
        mine->SetFollowSpeed(0.0f);
    } else if (_queued) {
        // The car ahead moved on; a stop line this car stands in decides again this step.
        mine->SetFollowSpeed(followSpeed);
    }
    _queued = blocked;
}

double TrafficCar::GapAhead(const SplineFollower& mine, SplinePath* path, double length) const {
    // The gap to the nearest car ahead on the same path, measured along the path (bumper to
    // bumper, with the cars' lengths as their colliders give them). A path that loops wraps.
    Lineup& lineup = CurrentLineup();
    const Time::State& time = Time::state();
    if (lineup.fixedTime != time.fixedTime || lineup.frame != time.frameCount ||
        lineup.generation != gLiveGeneration)
        RefreshLineup(lineup.generation == gLiveGeneration);
    double nearest = 1e9;
    const Lineup::Path* here = lineup.Find(path);
    if (!here) return nearest;
    const bool loops = mine.wrapMode == SplineWrapMode::Loop;
    const double at = mine.GetPercent();
    const auto& cars = here->cars;
    // The cars ahead come in order of distance: first those further along, then (on a loop)
    // those behind, past the wrap. Each run stops once even the longest car there could not
    // be nearer than the nearest found.
    const double bound = 0.5 * double(_length + here->longest);
    auto scan = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const Lineup::Car& other = cars[i];
            if (other.car == this) continue;
            double ahead = other.percent - at;
            if (loops && ahead < 0.0) ahead += 1.0;
            if (ahead <= 0.0) continue;
            if (ahead * length - bound >= nearest) return;
            nearest = std::min(nearest, ahead * length - 0.5 * double(_length + other.length));
        }
    };
    size_t split = size_t(std::upper_bound(cars.begin(), cars.end(), at,
                                           [](double p, const Lineup::Car& c) { return p < c.percent; }) -
                          cars.begin());
    scan(split, cars.size());
    if (loops) scan(0, split);
    return nearest;
}

void TrafficCar::RefreshLineup(bool sameCars) {
    Lineup& lineup = CurrentLineup();
    const Time::State& time = Time::state();
    lineup.fixedTime = time.fixedTime;
    lineup.frame = time.frameCount;
    const std::vector<TrafficCar*>& live = Live();
    // The same cars, nothing added or removed anywhere since, and each car as it was filed:
    // only the fractions have changed.
    bool same =
        sameCars && lineup.hierarchy == GameObject::hierarchyVersion() && lineup.filed.size() == live.size();
    for (size_t i = 0; same && i < live.size(); ++i) {
        const Lineup::Filed& f = lineup.filed[i];
        const TrafficCar* car = live[i];
        // While no component came or went, the follower a car names is the one filed (or
        // another: then the lineup is made afresh) and is still alive.
        const SplineFollower* follower = car->splineFollower.raw();
        same = car == f.car && follower == f.follower && car->collidedWithPlayer == f.collided &&
               car->_length == f.length && (!follower || follower->spline.token() == f.pathLife);
    }
    if (same) {
        for (Lineup::Path& p : lineup.paths) {
            auto& cars = p.cars;
            for (Lineup::Car& c : cars)
                c.percent = lineup.filed[c.filedAt].follower->GetPercent();
            // Insertion: on nearly sorted cars a pass with few moves.
            for (size_t i = 1; i < cars.size(); ++i) {
                Lineup::Car moving = cars[i];
                size_t j = i;
                for (; j > 0 && moving.percent < cars[j - 1].percent; --j)
                    cars[j] = cars[j - 1];
                cars[j] = moving;
            }
        }
        return;
    }
    lineup.generation = gLiveGeneration;
    lineup.hierarchy = GameObject::hierarchyVersion();
    lineup.filed.clear();
    // The lists are emptied, not dropped, so that a step reuses their storage.
    for (Lineup::Path& p : lineup.paths) {
        p.cars.clear();
        p.longest = 0.0f;
    }
    for (TrafficCar* other : live) {
        SplineFollower* theirs = other->splineFollower.get();
        SplinePath* on = theirs ? theirs->spline.get() : nullptr;
        lineup.filed.push_back({other, theirs, theirs ? theirs->spline.token() : nullptr,
                                other->collidedWithPlayer, other->_length});
        if (other->collidedWithPlayer || !on) continue;
        Lineup::Path* entry = lineup.Find(on);
        if (!entry) entry = &lineup.paths.emplace_back(Lineup::Path{on, {}, 0.0f});
        entry->cars.push_back(
            {theirs->GetPercent(), other->_length, other, uint32_t(lineup.filed.size() - 1)});
        entry->longest = std::max(entry->longest, other->_length);
    }
    std::erase_if(lineup.paths, [](const Lineup::Path& p) { return p.cars.empty(); });
    for (Lineup::Path& p : lineup.paths)
        std::sort(p.cars.begin(), p.cars.end(),
                  [](const Lineup::Car& a, const Lineup::Car& b) { return a.percent < b.percent; });
}

void TrafficCar::AssignPath(SplinePath* path) {
    if (splineFollower) splineFollower->SetSpline(path);
}

void TrafficCar::OnTriggerStay(Collider* other) {
    if (!other || other->gameObject()->tag() != "TrafficSignal" || !splineFollower) return;
    auto* checker = other->gameObject()->GetComponent<LightChecker>();
    if (!checker) {
        // A content error; the car drives through rather than stopping for ever.
        if (!_warnedChecker)
            Debug::LogWarning("TrafficCar \"" + gameObject()->name() + "\": the stop line \"" +
                              other->gameObject()->name() + "\" carries no LightChecker");
        _warnedChecker = true;
        return;
    }
    // Waiting behind another car overrides a green light until the car ahead moves on.
    splineFollower->SetFollowSpeed(checker->IsRedLight() || _queued ? 0.0f : followSpeed);
}

void TrafficCar::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag() != "Player") return;
    // The contact normal points out of the player's collider towards this car; every hit
    // pushes along its negation.
    Vector3 dir = -FirstNormal(collision);
    if (!collidedWithPlayer) {
        collidedWithPlayer = true;
        OnPlayerCollision(dir);
        return;
    }
    if (auto* rb = GetComponent<Rigidbody>()) rb->AddForce(dir * kHitForce);
}

void TrafficCar::OnPlayerCollision(Vector3 dir) {
    if (splineFollower) {
        splineFollower->SetFollow(false);
        splineFollower->SetEnabled(false);
    }
    if (auto* rb = GetComponent<Rigidbody>()) {
        rb->isKinematic = false;
        rb->AddForce(dir * kHitForce);
    }
}
