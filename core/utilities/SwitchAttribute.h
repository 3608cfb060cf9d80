// SwitchAttribute: the annotation that asks the editor to draw a boolean setting as an on/off
// switch instead of a check box. It has no effect at run time; tools read it. Colours are
// inspector expressions: "@" followed by a colour built from red, green and blue in 0..1.
#pragma once

#include "core/utilities/SwitchAlignment.h"

#include <optional>
#include <string>

class SwitchAttribute {
public:
    using Text = std::optional<std::string>;

    // Defined here, not in the .cpp, so that a switch annotation built as a namespace-scope
    // constant in any file including this header finds its defaults already made.
    static inline const std::string DefaultBackgroundColorOn = "@new Color(0.8f, 0.8f, 0.9f)";
    static inline const std::string DefaultBackgroundColorOff = "@new Color(0f, 0f, 0f)";
    static inline const std::string DefaultSwitchColorOn = "@new Color(0f, 0f, 0f)";
    static inline const std::string DefaultSwitchColorOff = DefaultBackgroundColorOn;

    std::string BackgroundColorOn;
    std::string BackgroundColorOff;
    std::string SwitchColorOn;
    std::string SwitchColorOff;
    /// Rounded ends.
    bool Rounded = true;
    SwitchAlignment Alignment = SwitchAlignment::Left;

    /// Colours left out (none) take the rules of SetColors.
    SwitchAttribute(SwitchAlignment alignment, Text backgroundColorOn = std::nullopt,
                    Text backgroundColorOff = std::nullopt, Text switchColorOn = std::nullopt,
                    Text switchColorOff = std::nullopt, bool rounded = true);
    /// The same, aligned Left.
    explicit SwitchAttribute(Text backgroundColorOn = std::nullopt, Text backgroundColorOff = std::nullopt,
                             Text switchColorOn = std::nullopt, Text switchColorOff = std::nullopt,
                             bool rounded = true);

    /// Each colour takes its own argument when given. A knob colour left out takes the
    /// opposite state's background argument as passed in (not the defaulted field), and
    /// only then its default.
    void SetColors(const Text& backgroundColorOn, const Text& backgroundColorOff, const Text& switchColorOn,
                   const Text& switchColorOff);
};

namespace Quellin::Utils {
using ::SwitchAttribute;
}
