// Text: a UI element that draws a string in DejaVu Sans (regular or bold) inside its
// rectangle: alignment, wrapping at the rectangle's width, line spacing, rich-text colour
// tags (<color=#rrggbb>…</color>; <b>, <i> and <size> tags are accepted and removed) and an
// optional best fit that picks the largest size between two bounds that fits the rectangle.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

CC_ENUM(HorizontalWrapMode, Wrap, Overflow);
CC_ENUM(VerticalWrapMode, Truncate, Overflow);

class Text : public Graphic {
public:
    Text() { color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }

    std::string text;
    /// Em height in canvas units.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    /// Wrap: lines break at the rectangle's width. Overflow: lines run on.
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    /// Truncate: lines that do not fit the rectangle's height are not drawn.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Picks the largest size in resizeTextMinSize..resizeTextMaxSize that fits.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    /// The font drawn (DejaVu Sans for fontStyle); nullptr when it is not installed.
    std::shared_ptr<Font> font() const;
    /// The size in effect: fontSize, or the best-fit size.
    int effectiveFontSize() const;
    /// Size of the text laid out without wrapping (width) and wrapped at the rectangle's
    /// width (height), in canvas units.
    float preferredWidth() const;
    float preferredHeight() const;
    /// Sizes the rectangle to the preferred size.
    void SetNativeSize() override;

    void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) const override;

private:
    // The best fit searched last, kept while its inputs stay the same.
    mutable std::string _fitText;
    mutable float _fitW = -1.0f, _fitH = -1.0f;
    mutable int _fitKey = 0, _fitSize = 0;
};

} // namespace engine
