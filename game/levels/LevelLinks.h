// The calls the level flow makes into components that live in other folders (game UI, coins,
// onboarding, vehicle unlocks, progression analytics, the follow camera, the vehicle's text
// label, the dashboard controls). Each is a narrow interface with exactly the members the
// level manager uses; the real component implements it.
//
// Managers with a static Instance are reached through a ManagerLink slot that the manager's
// folder binds in its registration function:
//
//   ManagerLink<LevelUiLink>::Bind([] { return static_cast<LevelUiLink*>(UiManager::Instance()); });
//
// An unbound slot, or a resolver that returns nullptr (no live manager), means the call is
// skipped. Components reached through a designer field or on the vehicle's object are found
// by interface (dynamic_cast), so nothing needs binding for them.
#pragma once

#include "game/levels/SteeringDirection.h"

#include "engine/math/Vector3.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
}

/// The game UI (UiManager).
class LevelUiLink {
public:
    /// Sets the progress bar's value (progressSlider; not clamped).
    virtual void SetProgressSliderValue(float value) = 0;
    /// The level timer in seconds (levelTimer).
    virtual float LevelTimer() const = 0;
    /// Starts the reward display of the level-complete panel.
    virtual void UpdateLevelReward(int reward) = 0;

protected:
    ~LevelUiLink() = default;
};

/// The coin manager (CashManager).
class CashLink {
public:
    /// Adds amount (or subtracts it when add is false), counting up over delay seconds.
    virtual void AddCash(bool add, float amount, float delay) = 0;

protected:
    ~CashLink() = default;
};

/// The onboarding manager (OnboardingManager).
class OnboardingLink {
public:
    /// Shows hint set index.
    virtual void ActiveTutorial(int index) = 0;

protected:
    ~OnboardingLink() = default;
};

/// The vehicle unlock manager (VehicleUnlockManager).
class VehicleUnlockLink {
public:
    virtual void UnlockVehicle() = 0;

protected:
    ~VehicleUnlockLink() = default;
};

/// Progression analytics (GameProgressionEvents).
class ProgressionLink {
public:
    /// True: the sequence follows LevelManager::oldOrder; false: newOrder.
    virtual bool OldLevelOrder() const = 0;
    virtual void LevelStartEvent(int levelNumber) = 0;
    /// duration in seconds.
    virtual void LevelCompleteEvent(int levelNumber, float duration) = 0;

protected:
    ~ProgressionLink() = default;
};

/// The follow camera (CameraFollow), a component in the game scene.
class CameraFollowLink {
public:
    /// The vehicle followed (carTransform).
    virtual void SetCarTransform(engine::Transform* car) = 0;
    /// The follow offset from the level record (metres).
    virtual void SetPositionOffset(engine::Vector3 offset) = 0;

protected:
    ~CameraFollowLink() = default;
};

/// The text bubble over the vehicle (CarText), on the vehicle's object.
class CarTextLink {
public:
    /// A non-empty text shows the label with it; the empty text hides it.
    virtual void ToggleCarText(const std::string& text) = 0;

protected:
    ~CarTextLink() = default;
};

/// The on-screen steering wheel (Tirrel_UISteeringWheelController).
class SteeringWheelLink {
public:
    /// The wheel model to turn (_steeringWheel) and its axis (steeringDirection).
    virtual void SetDashboardWheel(SteeringDirection steeringDirection, engine::Transform* steeringWheel) = 0;

protected:
    ~SteeringWheelLink() = default;
};

/// The gear lever control (GearController).
class GearLink {
public:
    /// The lever model (_shifter), its axis (gearDirection) and its forward and reverse
    /// angles in degrees (startValue, endValue).
    virtual void SetDashboardLever(SteeringDirection gearDirection, engine::Transform* shifter,
                                   float startValue, float endValue) = 0;

protected:
    ~GearLink() = default;
};

/// The player's car controller (CorvaneCarController), on the vehicle's object.
class PlayerCarLink {
public:
    /// While set, the controller ignores input and brings the vehicle to rest (applyBrakes).
    virtual void SetApplyBrakes(bool on) = 0;

protected:
    ~PlayerCarLink() = default;
};

/// The slot through which the level flow reaches a manager's live Instance.
template <class Link> class ManagerLink {
public:
    using Resolver = std::function<Link*()>;
    /// Binds the resolver (the manager's folder does, in its registration function).
    static void Bind(Resolver resolve) { Slot() = std::move(resolve); }
    static void Unbind() { Slot() = nullptr; }
    /// The live manager, or nullptr when unbound or absent.
    static Link* Get() { return Slot() ? Slot()() : nullptr; }

private:
    static Resolver& Slot() {
        static Resolver resolve;
        return resolve;
    }
};
