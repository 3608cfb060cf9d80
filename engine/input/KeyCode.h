// KeyCode: the keys and mouse buttons the game can ask about. The values follow the
// numbering game engines of this style use (letters are their lower-case ASCII codes,
// arrows from 273, mouse buttons from 323), so that key names and numbers in designer data
// read the same everywhere.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    BackQuote = 96,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    Mouse0 = 323, ///< left button (also the primary pointer)
    Mouse1 = 324, ///< right button
    Mouse2 = 325, ///< middle button
    // Game controller buttons (any controller): the face buttons A, B, X, Y, the shoulder
    // buttons, Back and Start, and the left and right triggers pulled past half way.
    JoystickButton0 = 330, ///< A
    JoystickButton1 = 331, ///< B
    JoystickButton2 = 332, ///< X
    JoystickButton3 = 333, ///< Y
    JoystickButton4 = 334, ///< left shoulder
    JoystickButton5 = 335, ///< right shoulder
    JoystickButton6 = 336, ///< Back
    JoystickButton7 = 337, ///< Start
    JoystickButton8 = 338, ///< left trigger
    JoystickButton9 = 339, ///< right trigger
};

/// One past the largest KeyCode value: the size of a table indexed by key.
inline constexpr int kKeyCodeCount = 340;

/// The key's enumerator name ("Space", "LeftArrow", "Alpha7"); "None" for unknown values.
std::string_view KeyCodeName(KeyCode key);
/// The key named like its enumerator; nothing for an unknown name.
std::optional<KeyCode> ParseKeyCode(std::string_view name);
/// Every named key, in value order (for tables and the type registry).
const std::pair<std::string_view, KeyCode>* AllKeyCodes(int* count);

} // namespace engine
