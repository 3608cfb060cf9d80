// How a mesh renderer takes part in the sun's shadows.
#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

CC_ENUM(ShadowCastingMode,
        Off,        ///< casts no shadow
        On,         ///< casts from the faces it shows
        TwoSided,   ///< casts from both faces (open shapes: signs, thin panels)
        ShadowsOnly ///< casts but is not drawn itself
);

} // namespace engine
