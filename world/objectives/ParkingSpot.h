// ParkingSpot: completes the level when the player's vehicle stands in it. Each frame until it
// fires it tests a world-aligned box 1 unit above the spot (2 × 1 units across, as long as the
// parking area's z size) against the player's layers; the first overlap raises level
// completion, stops the idle effect, plays the confetti and sinks the marker arrow. A spot
// that already holds the vehicle when it starts counts as fired without completing anything.
// It makes itself the off-screen arrow's goal when it starts.
#pragma once

#include "world/objectives/VehicleZone.h"

#include "engine/core/Layers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

#include <string_view>

namespace engine {
class BoxCollider;
class ParticleSystem;
} // namespace engine

class ParkingSpot : public engine::MonoBehaviour {
public:
    /// Logged (error) when parkingArea is missing; the spot then does nothing.
    static constexpr std::string_view kMissingAreaError =
        "ParkingSpot script requires a BoxCollider assigned to the 'parkingArea' variable.";
    /// Height of the tested box's centre above the spot, and its half-extents in x and y.
    static constexpr float kBoxHeight = 1.0f;
    static constexpr float kHalfWidth = 1.0f;
    static constexpr float kHalfHeight = 0.5f;
    /// The raised box a vehicle must enter (see VehicleZone.h).
    static constexpr objectives::ZoneBox kTestBox{kBoxHeight, kHalfWidth, kHalfHeight};

    /// True once the spot has fired, or when it was occupied at start.
    bool isOccupied = false;
    /// The spot's area; only its size is used.
    engine::Ref<engine::BoxCollider> parkingArea;
    /// The marker arrow over the spot.
    engine::Ref<engine::Transform> arrow;
    /// The layers that count as the player's vehicle.
    engine::LayerMask playerLayerMask;
    /// Played when the spot fires.
    engine::Ref<engine::ParticleSystem> confetti;
    /// The idle effect, stopped when the spot fires.
    engine::Ref<engine::ParticleSystem> parking;

    /// The box tested each frame: centre and half-extents, world-aligned.
    engine::Vector3 TestBoxCenter() const;
    engine::Vector3 TestBoxHalfExtents() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Fire();
    bool _ready = false;
};
