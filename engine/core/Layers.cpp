/*
 * Keeps one process-wide table of 32 layer names and translates between names, indices and bit
 * masks; SetLayerName changes what later lookups find.
 */
#include "engine/core/Layers.h"

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    auto& n = Names();
    // Unnamed slots are skipped, so an empty name gives -1; of two layers with the same name, the
    // lower wins.
    for (int i = 0; i < 32; ++i)
        if (!n[size_t(i)].empty() && n[size_t(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return Names()[size_t(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Water and UI give 1 << 4 | 1 << 5 = 48.
        if (l >= 0) mask |= 1 << l;
    }
    return LayerMask(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[size_t(layer)] = std::move(name);
}

} // namespace engine
