// SpriteRenderer: a sprite drawn as a quad in the object's XY plane (pivot at the object's
// origin, sprite pixels / pixels-per-unit in size), unlit and alpha-blended.
#pragma once

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    void Collect(DrawContext& ctx) override;
};

} // namespace engine
