// Sprite: a rectangle of a texture with a pivot and a 9-slice border, as UI images and
// world-space sprite renderers draw it. A sprite asset named "Sprites/Coin" is the PNG file
// <assetRoot>/resources/Sprites/Coin.png (the whole image, pivot in the centre).
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite {
public:
    /// A sprite over rect (pixels, from the bottom left of the texture); pivot normalised in
    /// the rect (0.5, 0.5 = centre); border in pixels (x left, y bottom, z right, w top).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          Vector4 border = {});
    /// The whole texture as a sprite.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    /// Loads "<root>/resources/<resourcePath>.png" from the first root that has it. On failure
    /// returns nullptr and sets error (naming every place looked at).
    static std::shared_ptr<Sprite> Load(const std::string& resourcePath,
                                        const std::vector<std::string>& assetRoots,
                                        std::string* error = nullptr);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    /// Pixels of the texture that the sprite covers, from its bottom left.
    const Rect& rect() const { return _rect; }
    /// Normalised pivot inside the rect.
    Vector2 pivot() const { return _pivot; }
    /// The pivot in pixels from the rect's bottom-left corner.
    Vector2 pivotPixels() const { return {_pivot.x * _rect.width, _pivot.y * _rect.height}; }
    /// 9-slice border in pixels: x left, y bottom, z right, w top.
    Vector4 border() const { return _border; }
    bool hasBorder() const { return _border.x > 0 || _border.y > 0 || _border.z > 0 || _border.w > 0; }
    /// Pixels per world unit for world-space sprites.
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    /// Size in world units (rect size / pixels per unit).
    Vector2 worldSize() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
    /// Texture coordinates of the rect's corners (0..1, bottom-left origin).
    Vector2 uvMin() const;
    Vector2 uvMax() const;
    /// The resource path or file it came from ("" when made in code).
    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    /// Changes the 9-slice border (pixels; see border()).
    void SetBorder(Vector4 b) { _border = b; }

private:
    Sprite() = default;
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vector2 _pivot{0.5f, 0.5f};
    Vector4 _border;
    float _pixelsPerUnit = 100.0f;
    std::string _name;
};

} // namespace engine
