#include "world/traffic/TrafficCar.h"

#include "world/traffic/LightChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <algorithm>

using namespace engine;

namespace {
/// The first contact's normal, or zero when the contact came without points.
Vector3 FirstNormal(const Collision& c) {
    return c.contacts.empty() ? Vector3::zero() : c.contacts.front().normal;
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
}

void TrafficCar::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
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
    const bool loops = mine->wrapMode == SplineWrapMode::Loop;
    double nearest = 1e9;
    for (TrafficCar* other : Live()) {
        SplineFollower* theirs = other->splineFollower.get();
        if (other == this || other->collidedWithPlayer || !theirs || theirs->spline.get() != path) continue;
        double ahead = theirs->GetPercent() - mine->GetPercent();
        if (loops && ahead < 0.0) ahead += 1.0;
        if (ahead <= 0.0) continue;
        nearest = std::min(nearest, ahead * length - 0.5 * double(_length + other->_length));
    }
    bool blocked = nearest < double(queueGap);
    if (blocked) {
        mine->SetFollowSpeed(0.0f);
    } else if (_queued) {
        // The car ahead moved on; a stop line this car stands in decides again this step.
        mine->SetFollowSpeed(followSpeed);
    }
    _queued = blocked;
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
