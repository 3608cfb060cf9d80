// Image: a UI element that draws a sprite (or a plain colour without one), stretched to its
// rectangle (Simple), as a 9-slice with fixed corners (Sliced, from the sprite's border),
// repeated at native size (Tiled), or partly, by a fill amount (Filled: horizontal, vertical
// or radial, e.g. progress bars and the loading bar).
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Sprite;

CC_ENUM(ImageType, Simple, Sliced, Tiled, Filled);

CC_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360);

/// fillOrigin values per fill method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    /// Drawn instead of sprite while set (a button's sprite-swap states); not saved.
    std::shared_ptr<Sprite> overrideSprite;
    ImageType type = ImageType::Simple;
    /// Simple and Filled: keep the sprite's aspect ratio inside the rectangle.
    bool preserveAspect = false;
    /// Sliced: draw the centre piece.
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    /// 0..1 of the image shown (Filled).
    float fillAmount = 1.0f;
    /// Radial fills: the direction the fill grows in.
    bool fillClockwise = true;
    /// Where the fill starts; see the Origin enumerations for each method.
    int fillOrigin = 0;
    /// Scales the sprite's pixels per unit (Sliced borders, Tiled tiles).
    float pixelsPerUnitMultiplier = 1.0f;

    /// The sprite drawn: overrideSprite when set, else sprite.
    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    /// Sizes the rectangle to the sprite's pixels (scaled by the canvas's reference pixels
    /// per unit); no change without a sprite.
    void SetNativeSize() override;
    /// The sprite's size in canvas units (0 without a sprite).
    float preferredWidth() const;
    float preferredHeight() const;

    void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) const override;

private:
    float PixelsPerUnit(const UiMeshContext& context) const;
};

} // namespace engine
