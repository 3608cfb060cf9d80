// CarText: the text bubble over the player vehicle. A non-empty text shows the bubble's object
// (carTrail) with that text; the empty text hides it.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <string>

class CarText : public engine::MonoBehaviour {
public:
    /// The bubble's object, shown and hidden with the text.
    engine::Ref<engine::GameObject> carTrail;
    /// The bubble's label: any component with a string field "text" (a UI Text, a 3D label).
    engine::Ref<engine::Component> carText;
    /// The text shown last.
    std::string text;

    /// Shows the bubble with text, or hides it for the empty text.
    void ToggleCarText(const std::string& text);
    /// Shows text in the bubble.
    void ChangeText(const std::string& text);
};
