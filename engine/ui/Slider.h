// Slider: a value between minValue and maxValue shown by a fill rectangle (stretched from the
// start to the value) and a handle (placed at the value), set from code or dragged with the
// pointer along its direction. onValueChanged runs when the value changes.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/ui/EventListOf.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    CC_NESTED_ENUM(Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

    /// Anchored from the start up to the value (or, for a Filled image, its fill amount).
    Ref<RectTransform> fillRect;
    /// Anchored at the value; dragging it keeps the grab offset.
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Values round to whole numbers.
    bool wholeNumbers = false;
    /// Runs with the new value on every change (not on SetValueWithoutNotify).
    EventListOf<float> onValueChanged;

    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnInitializePotentialDrag(const PointerEventData& eventData) override;

    /// Places the fill and the handle for the current value (done on every change and each
    /// frame; public for code that moves them itself).
    void UpdateVisuals();

protected:
    void OnEnable() override;
    void Update() override;

private:
    friend void RegisterUiTypes();
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    /// Sets the value from a pointer position over the slider's track.
    void UpdateDrag(const PointerEventData& e);
    bool reverse() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    int axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }

    float _value = 0.0f;
    Vector2 _grabOffset;
};

} // namespace engine
