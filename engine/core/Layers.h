// Physics and rendering layers (0..31) with names, and the layer mask built from them.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// A set of layers as bits; bit n is layer n.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1); }

    /// The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" when it has none.
    static std::string LayerToName(int layer);
    /// The mask of the named layers (unknown names are ignored).
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    /// Names a layer (the project's layer table); built-in layers come named.
    static void SetLayerName(int layer, std::string name);
    static constexpr int Everything = -1;
};

} // namespace engine
