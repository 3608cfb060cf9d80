// TrafficCar: a car that drives its lane on a spline follower. Its rigid body starts
// kinematic so that the follower moves it; every physics step it stands in a stop line's
// trigger ("TrafficSignal") it obeys that line's light: red stops it at once, anything else
// sends it on at followSpeed. The first hit by the player's vehicle knocks it out of its
// route for good: following stops and it becomes a free physics body. With a queue gap set, a
// car also waits behind a traffic car standing close ahead of it.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class SplineFollower;
class SplinePath;
} // namespace engine

class TrafficCar : public engine::MonoBehaviour {
public:
    /// Cruising speed along the path, metres per second.
    float followSpeed = 8.0f;
    /// Alternative bodies of the car; one picked at random is shown when it wakes.
    std::vector<engine::Ref<engine::GameObject>> cars;
    /// The follower that moves the car.
    engine::Ref<engine::SplineFollower> splineFollower;
    /// True after the first hit by the player's vehicle.
    bool collidedWithPlayer = false;
    /// Metres kept to the traffic car ahead on the same path, so that cars queue behind a red
    /// light instead of driving into each other; 0 turns queueing off.
    float queueGap = 0.0f;

    /// Sets the follower's path.
    void AssignPath(engine::SplinePath* path);
    /// Leaves the route: following off, follower disabled, the body dynamic, and a push of
    /// dir × kHitForce newtons for one physics step.
    void OnPlayerCollision(engine::Vector3 dir);

    /// Newtons of the push after a hit (a continuous force for one step, not an impulse).
    static constexpr float kHitForce = 20.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    /// The traffic cars that are enabled (queueing looks for the car ahead among them).
    static std::vector<TrafficCar*>& Live();
    /// Metres from this car's bumper to the nearest bumper ahead on its path (1e9 for none).
    double GapAhead(const engine::SplineFollower& mine, engine::SplinePath* path, double length) const;
    /// Brings this physics step's lineup up to date (sameCars: no car was enabled or disabled
    /// since it was last made).
    static void RefreshLineup(bool sameCars);
    /// True while the car waits behind another.
    bool _queued = false;
    /// Metres from bumper to bumper (the collider's length).
    float _length = 4.5f;
    bool _warnedChecker = false;
};
