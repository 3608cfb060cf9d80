#include "world/traffic/TrafficCar.h"

#include "world/traffic/LightChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineFollower.h"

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
}

void TrafficCar::FixedUpdate() {
    if (queueGap <= 0.0f || collidedWithPlayer || !splineFollower || !splineFollower->follow) return;
    // Look ahead from just past the front bumper for another traffic car.
    Transform* t = transform();
    float halfLength = 0.0f;
    if (auto* box = GetComponent<BoxCollider>()) halfLength = box->size.z * 0.5f + box->center.z;
    Vector3 from = t->position() + t->up() * 0.6f + t->forward() * (halfLength + 0.05f);
    bool blocked = false;
    for (const RaycastHit& hit : Physics::RaycastAll(from, t->forward(), queueGap)) {
        if (!hit.collider || hit.collider->isTrigger) continue;
        auto* other = hit.collider->GetComponentInParent<TrafficCar>();
        if (other && other != this) {
            blocked = true;
            break;
        }
    }
    if (blocked) {
        splineFollower->SetFollowSpeed(0.0f);
    } else if (_queued) {
        // The car ahead moved on; a stop line this car stands in decides again this step.
        splineFollower->SetFollowSpeed(followSpeed);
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
