// CarText: the text bubble over the player vehicle and the guide line that goes with it. A
// non-empty text shows the guide line (carTrail) and the bubble (carText) with that text; the
// empty text hides the guide line.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <string>

class CarText : public engine::MonoBehaviour {
public:
    /// The bubble. Its first child holds the text component: any component with a string
    /// field "text" (a UI Text, a 3D label).
    engine::Ref<engine::Transform> carText;
    /// The guide line, shown while a text is.
    engine::Ref<engine::GameObject> carTrail;
    /// The bubble's scale while it shows a text.
    float scaleValue = 1.0f;

    /// Shows the guide line and the bubble with text; the empty text hides the guide line.
    void ToggleCarText(const std::string& text);
    /// Shows the bubble (at scaleValue) with text.
    void ChangeText(const std::string& text);
};
