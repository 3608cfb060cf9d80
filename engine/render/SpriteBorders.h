// SpriteBorders: the designer's table of 9-slice borders for sprites, kept in
// resources/Sprites/SpriteBorders.json (sprite PNGs are generated from SVG sources, which
// cannot carry the border). The sprite loader applies the entry named like the sprite.
#pragma once

#include "engine/math/Vector4.h"

#include <string>
#include <vector>

namespace engine {

struct SpriteBorder {
    /// The sprite's resource path ("Sprites/Panel").
    std::string sprite;
    /// Pixels: x left, y bottom, z right, w top.
    Vector4 border;
};

struct SpriteBorders {
    std::vector<SpriteBorder> borders;
};

} // namespace engine
