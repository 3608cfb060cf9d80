// The reads and writes the car controller makes into components of other folders: the
// dashboard's steering wheel and gear controls, and the off-screen goal indicator. Each is
// a narrow interface with exactly the members the controller uses; the real component
// derives from it, and the controller finds it with FindObjectOfType (a cross-cast).
#pragma once

#include "engine/core/GameObject.h"

namespace engine {
class Transform;
}

/// The steering wheel control (Tirrel_UISteeringWheelController).
class SteeringWheelInputLink {
public:
    /// Whether the player holds the wheel (its steeringWheelPressed flag).
    virtual bool IsSteeringWheelPressed() const = 0;
    /// Its input value: -1 (full left) to 1 (full right).
    virtual float SteeringInput() const = 0;

protected:
    ~SteeringWheelInputLink() = default;
};

/// The gear control (GearController).
class GearInputLink {
public:
    /// Its Forward property: true for forward, false for reverse.
    virtual bool IsForward() const = 0;

protected:
    ~GearInputLink() = default;
};

/// The off-screen goal indicator (OffscreenIndicator).
class OffscreenIndicatorLink {
public:
    /// Makes the transform the indicator's player.
    virtual void SetPlayer(engine::Transform* player) = 0;

protected:
    ~OffscreenIndicatorLink() = default;
};

/// A reference to a component through one of its interfaces: empty once the component is
/// destroyed.
template <class Link> class LinkRef {
public:
    LinkRef() = default;
    /// The first live component in the loaded scenes that implements Link.
    static LinkRef Find() {
        LinkRef r;
        if (auto* link = engine::FindObjectOfType<Link>()) {
            r._link = link;
            r._component = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(link));
        }
        return r;
    }
    Link* get() const { return _component ? _link : nullptr; }
    Link* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Link* _link = nullptr;
    engine::Ref<engine::Component> _component;
};
