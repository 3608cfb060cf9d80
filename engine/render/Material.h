// Material: how a surface looks — colour, texture, emission and transparency. A plain record
// stored by value in each renderer (designer data writes it inline), so changing one
// renderer's colour at run time never changes another's.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine {

CC_ENUM(RenderMode,
        Opaque,      ///< depth-tested and depth-written, drawn first
        Transparent, ///< alpha-blended (colour alpha × texture alpha), drawn back to front
        Additive     ///< added to what is behind (glows, sparks)
);

struct Material {
    /// Multiplies the texture (and vertex colours).
    Color color = Color::white();
    /// Optional; white when empty.
    std::shared_ptr<Texture> mainTexture;
    /// Texture coordinate scale and offset (tiling).
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    /// Light the surface gives off by itself, added after lighting (black = none).
    Color emission = Color::black();
    RenderMode renderMode = RenderMode::Opaque;
    /// 0..1: strength and tightness of the specular highlight.
    float smoothness = 0.25f;
    /// Ignores lights: the surface shows its colour as is.
    bool unlit = false;
    /// Draws back faces too.
    bool doubleSided = false;
};

} // namespace engine
