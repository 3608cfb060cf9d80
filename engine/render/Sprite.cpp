/*
 * Builds sprites, each a pixel rectangle on a texture, and converts that rectangle to texture
 * coordinates on request. Load and the whole-texture Create both end in the full Create, which
 * swaps a null texture for the white one because uvMin and uvMax dereference it.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <filesystem>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    auto s = std::shared_ptr<Sprite>(new Sprite());
    if (!texture) texture = Texture::White();
    s->_texture = std::move(texture);
    s->_rect = rect;
    s->_pivot = pivot;
    // Zero, negative and NaN values all fail this test and become 100.
    s->_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->_border = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    // Needed before the full Create's own check, as the size is read here first.
    if (!texture) texture = Texture::White();
    Rect r(0, 0, float(texture->width()), float(texture->height()));
    return Create(std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& resourcePath,
                                     const std::vector<std::string>& assetRoots, std::string* error) {
    std::string tried;
    for (const std::string& root : assetRoots) {
        std::filesystem::path p = std::filesystem::path(root) / "resources" / (resourcePath + ".png");
        std::error_code ec;
        // With an error code passed, a failed lookup returns false instead of throwing, and the
        // next root is tried.
        if (!std::filesystem::is_regular_file(p, ec)) {
            tried += (tried.empty() ? "" : ", ") + p.string();
            continue;
        }
        auto tex = Texture::Load(p.string(), error);
        // The first root holding the file decides: if it fails to load, later roots are not tried.
        if (!tex) return nullptr;
        auto s = Create(std::move(tex));
        s->_name = resourcePath;
        return s;
    }
    if (error)
        *error = "sprite \"" + resourcePath + "\" not found (looked for " +
                 (tried.empty() ? "no asset roots" : tried) + ")";
    return nullptr;
}

Vector2 Sprite::uvMin() const {
    float w = float(std::max(_texture->width(), 1)), h = float(std::max(_texture->height(), 1));
    return {_rect.x / w, _rect.y / h};
}

Vector2 Sprite::uvMax() const {
    // At least 1, so an empty texture cannot divide by zero. For x 32 and width 64 on a 256-pixel
    // texture, u runs from 0.125 to 0.375.
    float w = float(std::max(_texture->width(), 1)), h = float(std::max(_texture->height(), 1));
    return {(_rect.x + _rect.width) / w, (_rect.y + _rect.height) / h};
}

} // namespace engine
