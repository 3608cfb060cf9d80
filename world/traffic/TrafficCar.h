// TrafficCar: a car that drives its lane on a spline follower. Its rigid body starts
// kinematic so that the follower moves it; every physics step it stands in a stop line's
// trigger ("TrafficSignal") it obeys that line's light: red stops it at once, anything else
// sends it on at followSpeed. The first hit by the player's vehicle knocks it out of its
// route for good: following stops and it becomes a free physics body. With a queue gap set, a
// car also waits behind a traffic car standing close ahead of it.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class LightChecker;

namespace engine {
class Collider;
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
    /// Brings this physics step's lineup up to date and measures every lined-up car's gap
    /// to the car ahead (rebuild: file every car afresh, trusting nothing kept).
    static void RefreshLineup(bool rebuild);
    /// Files every live car afresh into the lineup of its path, or leaves it out.
    static void FileLineup();
    /// The gap ahead of each car of each path, from the lineup's fractions.
    static void MeasureGaps();
    /// The line stood in last and its checker (null: not a stop line, or one without a
    /// checker), looked up again when another line or any component came or went.
    const engine::Collider* _line = nullptr;
    LightChecker* _lineChecker = nullptr;
    uint64_t _lineHierarchy = 0;
    /// How the lineup last filed this car: the car's own check that its seat in the lineup
    /// still describes it.
    struct Filed {
        /// The follower's and its path's life tokens, held so that no other object's token
        /// takes their address while they are filed.
        std::shared_ptr<engine::LifeToken> followerLife, pathLife;
        uint64_t filing = 0;
        uint32_t seat = 0;
        bool collided = false;
    };
    Filed _filed;
    /// True while the car waits behind another.
    bool _queued = false;
    /// Metres from bumper to bumper (the collider's length).
    float _length = 4.5f;
    bool _warnedChecker = false;
};
