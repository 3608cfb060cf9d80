/*
 * Translates between KeyCode values and their names through one constant table. Both directions
 * scan that table from the top, so a lookup costs at most one pass over the rows and needs no
 * setup or shared mutable state. The table can also be handed out whole, as a pointer and a count.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <utility>

namespace engine {

namespace {

using Entry = std::pair<std::string_view, KeyCode>;

// A key needs a row here as well as its enumerator in the header: without one its name reads
// "None" and its own name does not parse. The array takes its size from the rows, so no count has
// to be kept in step.
constexpr std::array kKeys{
    Entry{"None", KeyCode::None},
    Entry{"Backspace", KeyCode::Backspace},
    Entry{"Tab", KeyCode::Tab},
    Entry{"Return", KeyCode::Return},
    Entry{"Escape", KeyCode::Escape},
    Entry{"Space", KeyCode::Space},
    Entry{"Alpha0", KeyCode::Alpha0},
    Entry{"Alpha1", KeyCode::Alpha1},
    Entry{"Alpha2", KeyCode::Alpha2},
    Entry{"Alpha3", KeyCode::Alpha3},
    Entry{"Alpha4", KeyCode::Alpha4},
    Entry{"Alpha5", KeyCode::Alpha5},
    Entry{"Alpha6", KeyCode::Alpha6},
    Entry{"Alpha7", KeyCode::Alpha7},
    Entry{"Alpha8", KeyCode::Alpha8},
    Entry{"Alpha9", KeyCode::Alpha9},
    Entry{"BackQuote", KeyCode::BackQuote},
    Entry{"A", KeyCode::A},
    Entry{"B", KeyCode::B},
    Entry{"C", KeyCode::C},
    Entry{"D", KeyCode::D},
    Entry{"E", KeyCode::E},
    Entry{"F", KeyCode::F},
    Entry{"G", KeyCode::G},
    Entry{"H", KeyCode::H},
    Entry{"I", KeyCode::I},
    Entry{"J", KeyCode::J},
    Entry{"K", KeyCode::K},
    Entry{"L", KeyCode::L},
    Entry{"M", KeyCode::M},
    Entry{"N", KeyCode::N},
    Entry{"O", KeyCode::O},
    Entry{"P", KeyCode::P},
    Entry{"Q", KeyCode::Q},
    Entry{"R", KeyCode::R},
    Entry{"S", KeyCode::S},
    Entry{"T", KeyCode::T},
    Entry{"U", KeyCode::U},
    Entry{"V", KeyCode::V},
    Entry{"W", KeyCode::W},
    Entry{"X", KeyCode::X},
    Entry{"Y", KeyCode::Y},
    Entry{"Z", KeyCode::Z},
    Entry{"Delete", KeyCode::Delete},
    Entry{"UpArrow", KeyCode::UpArrow},
    Entry{"DownArrow", KeyCode::DownArrow},
    Entry{"RightArrow", KeyCode::RightArrow},
    Entry{"LeftArrow", KeyCode::LeftArrow},
    Entry{"F1", KeyCode::F1},
    Entry{"F2", KeyCode::F2},
    Entry{"F3", KeyCode::F3},
    Entry{"F4", KeyCode::F4},
    Entry{"F5", KeyCode::F5},
    Entry{"F6", KeyCode::F6},
    Entry{"F7", KeyCode::F7},
    Entry{"F8", KeyCode::F8},
    Entry{"F9", KeyCode::F9},
    Entry{"F10", KeyCode::F10},
    Entry{"F11", KeyCode::F11},
    Entry{"F12", KeyCode::F12},
    Entry{"RightShift", KeyCode::RightShift},
    Entry{"LeftShift", KeyCode::LeftShift},
    Entry{"RightControl", KeyCode::RightControl},
    Entry{"LeftControl", KeyCode::LeftControl},
    Entry{"RightAlt", KeyCode::RightAlt},
    Entry{"LeftAlt", KeyCode::LeftAlt},
    Entry{"Mouse0", KeyCode::Mouse0},
    Entry{"Mouse1", KeyCode::Mouse1},
    Entry{"Mouse2", KeyCode::Mouse2},
    Entry{"JoystickButton0", KeyCode::JoystickButton0},
    Entry{"JoystickButton1", KeyCode::JoystickButton1},
    Entry{"JoystickButton2", KeyCode::JoystickButton2},
    Entry{"JoystickButton3", KeyCode::JoystickButton3},
    Entry{"JoystickButton4", KeyCode::JoystickButton4},
    Entry{"JoystickButton5", KeyCode::JoystickButton5},
    Entry{"JoystickButton6", KeyCode::JoystickButton6},
    Entry{"JoystickButton7", KeyCode::JoystickButton7},
    Entry{"JoystickButton8", KeyCode::JoystickButton8},
    Entry{"JoystickButton9", KeyCode::JoystickButton9},
};

} // namespace

// The returned view points at a string literal, so it stays valid for the whole run. For example,
// value 276 matches the LeftArrow row and gives "LeftArrow", while 200 matches no row and falls
// through to "None".
std::string_view KeyCodeName(KeyCode key) {
    for (const auto& [name, k] : kKeys)
        if (k == key) return name;
    return "None";
}

// The match is exact and case-sensitive: "Space" parses, "space" does not. The text "None" is a
// valid name and gives KeyCode::None, which callers can tell apart from the empty result of an
// unknown name.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    for (const auto& [n, k] : kKeys)
        if (n == name) return k;
    return std::nullopt;
}

// count is written without a check, so it must not be null. The pointer refers to the constant
// table itself; the caller must not free it.
const std::pair<std::string_view, KeyCode>* AllKeyCodes(int* count) {
    *count = static_cast<int>(kKeys.size());
    return kKeys.data();
}

} // namespace engine
