// How a mesh renderer takes part in the sun's shadows.
#pragma once

namespace engine {

enum class ShadowCastingMode {
    Off,        ///< casts no shadow
    On,         ///< casts from the faces it shows
    TwoSided,   ///< casts from both faces (open shapes: signs, thin panels)
    ShadowsOnly ///< casts but is not drawn itself
};

} // namespace engine
