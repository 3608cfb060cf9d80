// TowPad: on-screen buttons for the tow truck's boom and hook, so that the tow level plays
// with a finger or the mouse as well as with the arrow keys and P. Each TowPadButton held
// adds its value to the "Horizontal" or "Vertical" reading of the boom and the hook; the hook
// button stands for P. The tow truck shows the pad while it is in a level.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/PointerEvents.h"

#include <string>
#include <string_view>

class TowPadButton : public engine::MonoBehaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    /// The axis this button pushes ("Horizontal" or "Vertical"; empty for the hook button).
    std::string axis;
    /// Its value while held, -1..1.
    float value = 0.0f;
    bool held = false;
    /// The frame it was last pressed.
    int pressedFrame = -1;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

protected:
    void OnDisable() override { held = false; }
};

class TowPad : public engine::MonoBehaviour {
public:
    /// The shown pad, or nullptr.
    static TowPad* Active() { return _active.get(); }
    /// The sum of the held buttons on the axis, clamped to -1..1 (0 without a shown pad).
    static float Axis(std::string_view axis);
    /// The hook button went down in this frame.
    static bool HookPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline engine::Ref<TowPad> _active;
};
