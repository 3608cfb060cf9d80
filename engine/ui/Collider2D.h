// 2D colliders for UI elements and other objects laid out in the XY plane (screen pixels for
// UI): a box in the object's local space, moved by its transform (so a rotating needle's box
// turns with it). Only triggers are simulated: when two colliders start to overlap and at
// least one is a trigger and at least one belongs to a Rigidbody2D that is not static, both
// objects receive OnTriggerEnter2D once, and OnTriggerExit2D when they part (or when one is
// disabled or destroyed). Overlaps are checked once per physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    /// Overlaps report trigger enter and exit (no collision response either way).
    bool isTrigger = false;
    /// Centre of the shape in local space.
    Vector2 offset;

    /// The Rigidbody2D on this object or the nearest one above it; nullptr when static.
    Rigidbody2D* attachedRigidbody() const;
    /// The shape's corners in world space, counter-clockwise (for a box: four).
    virtual int GetWorldPolygon(Vector2 out[4]) const = 0;
    /// Whether a world point (z ignored) is inside the shape.
    bool OverlapPoint(Vector2 worldPoint) const;
    /// Whether the two shapes overlap now.
    static bool Overlap(const Collider2D& a, const Collider2D& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
public:
    /// Width and height in local units.
    Vector2 size{1.0f, 1.0f};

    int GetWorldPolygon(Vector2 out[4]) const override;
};

CC_ENUM(RigidbodyType2D, Dynamic, Kinematic, Static);

/// Marks the colliders on its object and below as moving, so that their triggers report. It
/// does not move the object: UI elements move by their own code and tweens.
class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Kinematic;
    /// Off: the colliders of the body take no part in trigger checks.
    bool simulated = true;
};

namespace detail {
/// Runs one trigger check over every enabled 2D collider and sends the enter and exit
/// callbacks. The UI system calls it once per physics step.
void StepTriggers2D();
/// Forgets every tracked overlap (a new engine).
void ResetTriggers2D();
} // namespace detail

} // namespace engine
