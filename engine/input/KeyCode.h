// KeyCode: the keys and mouse buttons the game can ask about. The values follow the
// numbering game engines of this style use (letters are their lower-case ASCII codes,
// arrows from 273, mouse buttons from 323), so that key names and numbers in designer data
// read the same everywhere.
#pragma once

#include "engine/core/EnumNames.h"

#include <optional>
#include <string_view>

namespace engine {

// clang-format off
CC_ENUM_VALUES(KeyCode, int,
    (None, 0),
    (Backspace, 8),
    (Tab, 9),
    (Return, 13),
    (Escape, 27),
    (Space, 32),
    (Alpha0, 48),
    (Alpha1, 49),
    (Alpha2, 50),
    (Alpha3, 51),
    (Alpha4, 52),
    (Alpha5, 53),
    (Alpha6, 54),
    (Alpha7, 55),
    (Alpha8, 56),
    (Alpha9, 57),
    (BackQuote, 96),
    (A, 97),
    (B, 98),
    (C, 99),
    (D, 100),
    (E, 101),
    (F, 102),
    (G, 103),
    (H, 104),
    (I, 105),
    (J, 106),
    (K, 107),
    (L, 108),
    (M, 109),
    (N, 110),
    (O, 111),
    (P, 112),
    (Q, 113),
    (R, 114),
    (S, 115),
    (T, 116),
    (U, 117),
    (V, 118),
    (W, 119),
    (X, 120),
    (Y, 121),
    (Z, 122),
    (Delete, 127),
    (UpArrow, 273),
    (DownArrow, 274),
    (RightArrow, 275),
    (LeftArrow, 276),
    (F1, 282),
    (F2, 283),
    (F3, 284),
    (F4, 285),
    (F5, 286),
    (F6, 287),
    (F7, 288),
    (F8, 289),
    (F9, 290),
    (F10, 291),
    (F11, 292),
    (F12, 293),
    (RightShift, 303),
    (LeftShift, 304),
    (RightControl, 305),
    (LeftControl, 306),
    (RightAlt, 307),
    (LeftAlt, 308),
    (Mouse0, 323), ///< left button (also the primary pointer)
    (Mouse1, 324), ///< right button
    (Mouse2, 325), ///< middle button
    // A game controller's buttons (SDL's game-controller layout) and its triggers, pulled past
    // half way, read as keys.
    (JoystickButton0, 330), ///< A
    (JoystickButton1, 331), ///< B
    (JoystickButton2, 332), ///< X
    (JoystickButton3, 333), ///< Y
    (JoystickButton4, 334), ///< left shoulder
    (JoystickButton5, 335), ///< right shoulder
    (JoystickButton6, 336), ///< Back
    (JoystickButton7, 337), ///< Start
    (JoystickButton8, 338), ///< left trigger
    (JoystickButton9, 339) ///< right trigger
);
// clang-format on

/// One past the largest KeyCode value: the size of a table indexed by key.
inline constexpr int kKeyCodeCount = 340;

/// The key's enumerator name ("Space", "LeftArrow", "Alpha7"); "None" for unknown values.
std::string_view KeyCodeName(KeyCode key);
/// The key named like its enumerator; nothing for an unknown name.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

} // namespace engine
