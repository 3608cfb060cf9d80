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
#include <string_view>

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
/// fraction, and each car's gap to the car ahead. The first car to ask in a step brings it up
/// to date and measures every gap in one sweep per path; each car then reads its own seat.
/// Cars keep their paths and nearly always their order from one step to the next, so the
/// lineup is kept: the step reads each car's fraction again, checks on the way that the car
/// still has the follower, path and knock-out state it was filed with (these are fields
/// anyone may set), and repairs the order with an insertion pass. It is filed afresh when a
/// car came or went, when one of those checks fails, or when any component came or went (a
/// follower or a path may be gone).
struct Lineup {
    /// What the last sweep found for one filed car.
    struct Seat {
        double percent = 0.0;
        /// Metres from the car's bumper to the nearest bumper ahead on its path (1e9 for none).
        double gap = 0.0;
        bool loops = false;
        /// On a path of positive length (a gap was measured).
        bool measured = false;
    };
    struct Car {
        double percent;
        TrafficCar* car;
        const SplineFollower* follower;
        /// The follower's and its path's life tokens as filed (the car holds them).
        const LifeToken* followerLife;
        const LifeToken* pathLife;
        uint32_t seat;
        float length;
        bool loops;
    };
    struct Path {
        SplinePath* path;
        std::vector<Car> cars;
        float longest = 0.0f, shortest = 0.0f;
    };
    double fixedTime = -1.0;
    int frame = -1;
    uint64_t generation = ~uint64_t(0), hierarchy = 0;
    /// Counts the filings; a car's seat belongs to the filing it names.
    uint64_t filing = 0;
    std::vector<Path> paths;
    /// Live cars in no path's lineup: knocked out, or without a follower or a path.
    std::vector<TrafficCar*> leftOut;
    /// One per live car, in the order they were filed.
    std::vector<Seat> seats;

    Path* Find(const SplinePath* path) {
        for (Path& p : paths)
            if (p.path == path) return &p;
        return nullptr;
    }
};

Lineup gLineup;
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
    if (queueGap <= 0.0f || collidedWithPlayer) return;
    SplineFollower* mine = splineFollower.get();
    if (!mine || !mine->follow || !mine->enabled()) return;
    Lineup& lineup = gLineup;
    const Time::State& time = Time::state();
    if (lineup.fixedTime != time.fixedTime || lineup.frame != time.frameCount ||
        lineup.generation != gLiveGeneration)
        RefreshLineup(false);
    // The seat holds while this car still stands as it was filed and measured: something
    // may have placed it, re-routed it or changed its follower since the step began.
    const Filed& filed = _filed;
    auto seated = [&] {
        if (filed.filing != lineup.filing || filed.collided || splineFollower.token() != filed.followerLife ||
            mine->spline.token() != filed.pathLife)
            return false;
        const Lineup::Seat& seat = lineup.seats[filed.seat];
        return !seat.measured ||
               (mine->GetPercent() == seat.percent && (mine->wrapMode == SplineWrapMode::Loop) == seat.loops);
    };
    if (!seated()) RefreshLineup(true);
    const Lineup::Seat& seat = lineup.seats[filed.seat];
    // No path, or one of no length: nothing to keep a gap along.
    if (!seat.measured) return;
    bool blocked = seat.gap < double(queueGap);
    if (blocked) {
        mine->SetFollowSpeed(0.0f);
    } else if (_queued) {
        // The car ahead moved on; a stop line this car stands in decides again this step.
        mine->SetFollowSpeed(followSpeed);
    }
    _queued = blocked;
}

void TrafficCar::RefreshLineup(bool rebuild) {
    Lineup& lineup = gLineup;
    const Time::State& time = Time::state();
    lineup.fixedTime = time.fixedTime;
    lineup.frame = time.frameCount;
    // The same cars and nothing added or removed anywhere since (so every follower and path
    // filed is still alive): read the fractions, checking each car is still as it was filed.
    bool same = !rebuild && lineup.generation == gLiveGeneration &&
                lineup.hierarchy == GameObject::hierarchyVersion();
    for (size_t k = 0; same && k < lineup.paths.size(); ++k) {
        for (Lineup::Car& c : lineup.paths[k].cars) {
            // A car is lined up only with a live follower, which is still alive: the same
            // token means the same follower. (Its length is read when it wakes, before it
            // joins the live cars.)
            const TrafficCar* car = c.car;
            const SplineFollower* follower = c.follower;
            if (car->splineFollower.token().get() != c.followerLife || car->collidedWithPlayer ||
                follower->spline.token().get() != c.pathLife) {
                same = false;
                break;
            }
            // (Whether it loops matters only to its own gap: its own check sees a change.)
            c.percent = follower->GetPercent();
        }
    }
    for (size_t k = 0; same && k < lineup.leftOut.size(); ++k) {
        const TrafficCar* car = lineup.leftOut[k];
        const SplineFollower* follower = car->splineFollower.get();
        same = car->splineFollower.token() == car->_filed.followerLife &&
               car->collidedWithPlayer == car->_filed.collided &&
               (!follower || follower->spline.token() == car->_filed.pathLife);
    }
    if (!same) {
        FileLineup();
    } else {
        for (Lineup::Path& p : lineup.paths) {
            // Insertion: on nearly sorted cars a pass with few moves.
            auto& cars = p.cars;
            for (size_t i = 1; i < cars.size(); ++i) {
                Lineup::Car moving = cars[i];
                size_t j = i;
                for (; j > 0 && moving.percent < cars[j - 1].percent; --j)
                    cars[j] = cars[j - 1];
                cars[j] = moving;
            }
        }
    }
    MeasureGaps();
}

void TrafficCar::FileLineup() {
    Lineup& lineup = gLineup;
    lineup.generation = gLiveGeneration;
    lineup.hierarchy = GameObject::hierarchyVersion();
    // The lists are emptied, not dropped, so that a step reuses their storage.
    lineup.leftOut.clear();
    for (Lineup::Path& p : lineup.paths) {
        p.cars.clear();
        p.longest = 0.0f;
    }
    ++lineup.filing;
    const std::vector<TrafficCar*>& live = Live();
    lineup.seats.assign(live.size(), Lineup::Seat{});
    for (size_t i = 0; i < live.size(); ++i) {
        TrafficCar* car = live[i];
        SplineFollower* theirs = car->splineFollower.get();
        SplinePath* on = theirs ? theirs->spline.get() : nullptr;
        Filed& filed = car->_filed;
        filed.followerLife = car->splineFollower.token();
        filed.pathLife = theirs ? theirs->spline.token() : nullptr;
        filed.collided = car->collidedWithPlayer;
        filed.filing = lineup.filing;
        filed.seat = uint32_t(i);
        if (car->collidedWithPlayer || !on) {
            lineup.leftOut.push_back(car);
            continue;
        }
        Lineup::Path* entry = lineup.Find(on);
        if (!entry) entry = &lineup.paths.emplace_back(Lineup::Path{on, {}, 0.0f, 0.0f});
        if (entry->cars.empty()) entry->shortest = car->_length;
        entry->cars.push_back({theirs->GetPercent(), car, theirs, filed.followerLife.get(),
                               filed.pathLife.get(), uint32_t(i), car->_length,
                               theirs->wrapMode == SplineWrapMode::Loop});
        entry->longest = std::max(entry->longest, car->_length);
        entry->shortest = std::min(entry->shortest, car->_length);
    }
    std::erase_if(lineup.paths, [](const Lineup::Path& p) { return p.cars.empty(); });
    for (Lineup::Path& p : lineup.paths)
        std::sort(p.cars.begin(), p.cars.end(),
                  [](const Lineup::Car& a, const Lineup::Car& b) { return a.percent < b.percent; });
}

void TrafficCar::MeasureGaps() {
    Lineup& lineup = gLineup;
    for (const Lineup::Path& p : lineup.paths) {
        // The gap to the nearest car ahead on the same path, measured along the path (bumper
        // to bumper, with the cars' lengths as their colliders give them). A path that loops
        // wraps (the car's own follower says whether it loops).
        const double length = p.path->CalculateLength();
        const auto& cars = p.cars;
        const size_t n = cars.size();
        // Where every car is as long, the gaps only grow past the first car further along
        // and past the first car behind the wrap: each run ends at its first car.
        const bool even = p.shortest == p.longest;
        const bool inRange = n > 0 && cars.front().percent >= 0.0 && cars.back().percent <= 1.0;
        size_t further = 0;
        for (size_t i = 0; i < n; ++i) {
            const Lineup::Car& me = cars[i];
            Lineup::Seat& seat = lineup.seats[me.seat];
            seat.percent = me.percent;
            seat.loops = me.loops;
            seat.measured = length > 0.0;
            if (!seat.measured) continue;
            // The cars ahead come in order of distance: first those further along, then (on
            // a loop) those behind, past the wrap. Each run stops once even the longest car
            // there could not be nearer than the nearest found.
            const double at = me.percent;
            const double bound = 0.5 * double(me.length + p.longest);
            double nearest = 1e9;
            auto scan = [&](size_t from, size_t to) {
                for (size_t j = from; j < to; ++j) {
                    const Lineup::Car& other = cars[j];
                    double ahead = other.percent - at;
                    if (me.loops && ahead < 0.0) ahead += 1.0;
                    if (ahead <= 0.0) continue;
                    if (ahead * length - bound >= nearest) return;
                    nearest = std::min(nearest, ahead * length - 0.5 * double(me.length + other.length));
                    if (even) return;
                }
            };
            // The first car further along moves on with i (cars at the same fraction are not
            // ahead of each other).
            further = std::max(further, i + 1);
            while (further < n && !(cars[further].percent > at))
                ++further;
            scan(further, n);
            // With every car as long and the fractions within 0..1, no car behind the wrap is
            // nearer than one further along.
            if (me.loops && !(even && inRange && further < n)) scan(0, i);
            seat.gap = nearest;
        }
    }
}

void TrafficCar::AssignPath(SplinePath* path) {
    if (splineFollower) splineFollower->SetSpline(path);
}

void TrafficCar::OnTriggerStay(Collider* other) {
    static constexpr std::string_view kStopLineTag = "TrafficSignal";
    if (!other || !other->gameObject()->CompareTag(kStopLineTag)) return;
    SplineFollower* follower = splineFollower.get();
    if (!follower) return;
    // A car stands in the same line for many steps: its checker is looked up again only for
    // another line, or once any component came or went.
    const uint64_t hierarchy = GameObject::hierarchyVersion();
    if (other != _line || hierarchy != _lineHierarchy) {
        _line = other;
        _lineChecker = other->gameObject()->GetComponent<LightChecker>();
        _lineHierarchy = hierarchy;
    }
    LightChecker* checker = _lineChecker;
    if (!checker) {
        // A content error; the car drives through rather than stopping for ever.
        if (!_warnedChecker)
            Debug::LogWarning("TrafficCar \"" + gameObject()->name() + "\": the stop line \"" +
                              other->gameObject()->name() + "\" carries no LightChecker");
        _warnedChecker = true;
        return;
    }
    // Waiting behind another car overrides a green light until the car ahead moves on.
    follower->SetFollowSpeed(checker->IsRedLight() || _queued ? 0.0f : followSpeed);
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
