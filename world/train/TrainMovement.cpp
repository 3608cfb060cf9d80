/*
 * Alternates a train between waiting and running. Update counts down and starts a run; the
 * spline's end event, subscribed in Start, stops it and lets the countdown resume.
 */
#include "world/train/TrainMovement.h"

#include "game/events/EventsManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/spline/SplineFollower.h"

using namespace engine;

void TrainMovement::Start() {
    // Without a spline _listener stays -1, which tells OnDestroy there is nothing to remove.
    if (spline)
        _listener = spline->onEndReached.AddListener([self = Ref<TrainMovement>(this)] {
            if (self) self->OnEndReached();
        });
}

void TrainMovement::OnDestroy() {
    if (spline && _listener >= 0) spline->onEndReached.RemoveListener(_listener);
}

void TrainMovement::Update() {
    if (isMoving) return;
    timer -= Time::deltaTime();
    if (timer < 0.0f) {
        isMoving = true;
        // Refilled at departure but not counted while moving, so the full 8 seconds remain when
        // the train stops.
        timer = kWaitTime;
        StartTrain();
    }
}

void TrainMovement::StartTrain() {
    if (yellowLight) yellowLight->SetActive(true);
    if (greenLight) greenLight->SetActive(false);
    // Needed for direct calls, which bypass Update; they leave the timer alone, so a call with 3
    // seconds left makes the next wait 3 seconds.
    isMoving = true;
    if (spline) spline->SetFollow(true);
    // The horn sounds as it sets off (the warning lamps ring their bell while they are lit).
    if (auto* horn = GetComponent<AudioSource>()) horn->Play();
}

void TrainMovement::OnEndReached() {
    if (spline) spline->SetFollow(false);
    isMoving = false;
    if (yellowLight) yellowLight->SetActive(false);
    if (greenLight) greenLight->SetActive(true);
}

void TrainMovement::OnCollisionEnter(const Collision& collision) {
    if (playerHit || !collision.gameObject || collision.gameObject->tag() != "Player") return;
    playerHit = true;
    EventsManager::RaiseOnLevelFail();
}
