// CanvasScaler: chooses the scale factor of the root canvas on its object. With
// ScaleWithScreenSize the layout is authored at a reference resolution (1080 × 1920, the
// game's portrait design size) and scaled to the window: with MatchWidthOrHeight the factor
// blends the width and height ratios in log space,
//     scaleFactor = 2 ^ lerp(log2(width / refWidth), log2(height / refHeight), match),
// so that a match of 0.5 keeps the geometric mean of the two ratios.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"

namespace engine {

CC_ENUM(ScaleMode,
        ConstantPixelSize, ///< scaleFactor as given
        ScaleWithScreenSize);

CC_ENUM(ScreenMatchMode,
        MatchWidthOrHeight, ///< blend of the width and height ratios by matchWidthOrHeight
        Expand,             ///< the smaller ratio: the whole reference area stays visible
        Shrink              ///< the larger ratio: the reference area covers the screen
);

class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// Reference size in units (portrait design size by default).
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 = match the width, 1 = match the height.
    float matchWidthOrHeight = 0.5f;
    /// The factor used with ConstantPixelSize.
    float scaleFactor = 1.0f;
    /// Sprite pixels per canvas unit at native size (sliced borders, SetNativeSize).
    float referencePixelsPerUnit = 100.0f;

    /// The factor for a screen of that size in pixels.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
