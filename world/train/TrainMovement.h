// TrainMovement: a train that runs along its track behind a crossing signal. It waits with the
// signal's green lamp lit, counting down on game time; then it runs its track with the yellow
// warning lamp lit until the follower reports the end of the path, and waits again. A train
// authored standing (isMoving false) departs in its first frame, because the count-down
// starts at 0. A horn on the train's own audio source sounds at each departure. The first time
// it hits the player's vehicle the level fails.
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {
class SplineFollower;
}

class TrainMovement : public engine::MonoBehaviour {
public:
    /// True while the train runs.
    bool isMoving = false;
    /// The follower that moves the train along its track.
    engine::Ref<engine::SplineFollower> spline;
    /// The crossing signal's green lamp, lit while the train waits.
    engine::Ref<engine::GameObject> greenLight;
    /// The warning lamp, lit while the train runs.
    engine::Ref<engine::GameObject> yellowLight;
    /// Seconds until the next departure.
    float timer = 0.0f;
    /// True after the train has hit the player's vehicle.
    bool playerHit = false;

    /// Seconds the train stands between runs.
    static constexpr float kWaitTime = 8.0f;

    /// Starts a run: warning lamp on, green off, following on.
    void StartTrain();

protected:
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void OnEndReached();
    int _listener = -1;
};
