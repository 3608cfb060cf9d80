// TextMeshLabel: text drawn in the 3D scene (the bubble over a vehicle, floating labels).
// Either turned to face the camera (billboard) or fixed in the object's XY plane, read from
// the −Z side as a quad is. An optional background panel sits behind the text.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

CC_ENUM(TextAlignment, Left, Center, Right);

class TextMeshLabel : public Renderer {
public:
    std::string text;
    /// Height of an em in tenths of a world unit (10 = one metre).
    float fontSize = 10.0f;
    Color color = Color::white();
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    /// Faces the camera every frame; when off the text lies in the object's XY plane.
    bool billboard = true;
    /// Wraps lines to this width in world units (0 = no wrapping).
    float maxWidth = 0.0f;
    /// Drawn behind the text when its alpha is above zero.
    Color backgroundColor = Color::clear();
    /// World units around the text inside the background.
    float padding = 0.1f;

    /// Width and height of the text block in world units (before the object's scale).
    Vector2 size();

    void Collect(DrawContext& ctx) override;
};

} // namespace engine
