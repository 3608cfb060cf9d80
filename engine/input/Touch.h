// Touch: one finger on the screen as the game reads it (Input::GetTouch). On desktop the
// left mouse button is also touch 0 unless that is switched off (Input::SetMouseAsTouch).
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase {
    Began,      ///< the finger went down in this frame
    Moved,      ///< it moved in this frame
    Stationary, ///< it is down and did not move in this frame
    Ended,      ///< it was lifted; the touch is gone from the next frame on
    Canceled,   ///< the system took it away (focus lost); gone from the next frame on
};

struct Touch {
    /// Stable for the life of the touch; the lowest free number when it begins.
    int fingerId = 0;
    /// Screen position in pixels, origin bottom left.
    Vector2 position;
    /// Movement in pixels since the previous frame (zero in the frame it began).
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
