#include "engine/input/KeyCode.h"

namespace engine {

namespace {

constexpr auto kKeys = EnumNames(KeyCode{});

} // namespace

std::string_view KeyCodeName(KeyCode key) {
    for (const auto& [name, k] : kKeys)
        if (k == key) return name;
    return "None";
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    for (const auto& [n, k] : kKeys)
        if (n == name) return k;
    return std::nullopt;
}

} // namespace engine
