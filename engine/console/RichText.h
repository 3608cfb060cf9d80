// RichText: splits a log line with the engine's rich-text tags into runs of one colour and
// weight, as the debug console draws them. Understood: <b>…</b>, <i>…</i> (kept as plain),
// <color=#rrggbb>, <color=#rrggbbaa>, <color=name>…</color> and <size=n>…</size> (size is
// dropped). Tags nest; a closing tag without its opening one, and anything else in angle
// brackets, stay in the text as written.
#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichSpan {
    std::string text;
    /// Set when a colour tag applies; otherwise the console's colour for the line's level.
    bool hasColor = false;
    Color color = Color::white();
    bool bold = false;
};

/// The runs of text, tags removed; adjacent runs differ in colour or weight.
std::vector<RichSpan> ParseRichText(std::string_view text);
/// The text without its tags.
std::string StripRichText(std::string_view text);

} // namespace engine
