// Font: a TrueType font rasterised with stb_truetype into one glyph atlas per pixel size,
// with text measuring and layout of a line or a wrapped block. The game's texts use DejaVu
// Sans (regular and bold) found on the system; Font::Default() loads it.
//
// Layout coordinates are y-up (as screen and UI rectangles are): a block is laid out inside
// a box given by its bottom-left corner and size, lines running downwards from the top.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;

CC_ENUM(FontStyle, Normal, Bold);

/// Where a block of text sits in its box.
CC_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
        LowerCenter, LowerRight);

/// One glyph of an atlas; metrics in atlas pixels.
struct Glyph {
    /// Atlas texture coordinates (0..1, bottom-left origin) of the glyph's bitmap.
    Vector2 uvMin, uvMax;
    /// The bitmap's bottom-left corner relative to the pen on the baseline (y up), and size.
    Vector2 offset, size;
    /// Pen advance after this glyph.
    float advance = 0.0f;
    int glyphIndex = 0;
};

/// The glyphs of one font at one pixel size, in one RGBA texture (white, alpha = coverage).
class FontAtlas {
public:
    int pixelSize() const { return _pixelSize; }
    /// Baseline to the top of the tallest glyphs (positive), to the bottom (negative), and
    /// the distance between baselines, in atlas pixels.
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }
    float lineHeight() const { return _lineHeight; }
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    /// The glyph for a code point, adding it to the atlas when the font has it; the '?'
    /// glyph for code points the font lacks.
    const Glyph& Get(char32_t codepoint);

private:
    friend class Font;
    bool Rebuild();
    Font* _font = nullptr;
    int _pixelSize = 0;
    float _scale = 0.0f, _ascent = 0.0f, _descent = 0.0f, _lineHeight = 0.0f;
    std::vector<char32_t> _codepoints;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::shared_ptr<Texture> _texture;
};

/// How a block of text is laid out.
struct TextSettings {
    /// Height of an em in output units (pixels for UI, world units for 3D labels).
    float fontSize = 14.0f;
    /// The box to lay the text into (y up). Its width is the wrap width.
    Rect box{0, 0, 1e9f, 0};
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Break lines at spaces (and inside words longer than the box) to fit the box width.
    bool wrap = true;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
    /// Interprets <color=#RRGGBB[AA]>…</color>, <b>, <i> and <size=n> tags (tags other than
    /// colour are removed; the text keeps one size and style).
    bool richText = true;
    /// Rounds line origins to whole output units (crisp UI text at 1:1 scale).
    bool snapToPixels = false;
    /// Atlas resolution in pixels per em; 0 = the font size rounded (right for UI text).
    int atlasPixelSize = 0;
    /// Colour of glyphs outside colour tags.
    Color color = Color::white();
};

/// One glyph to draw: a rectangle in output units and its atlas coordinates.
struct GlyphQuad {
    Rect position;
    Vector2 uvMin, uvMax;
    Color color = Color::white();
};

struct TextLine {
    /// Index range of the line's quads.
    int firstQuad = 0, quadCount = 0;
    float width = 0.0f;
    /// Baseline height in output units.
    float baseline = 0.0f;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    /// The atlas the quads' coordinates refer to.
    std::shared_ptr<Texture> atlas;
    /// Width of the widest line and height of all lines, in output units.
    Vector2 size;
    /// Bounds of the laid-out lines in output units (y up).
    Rect bounds;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Loads a .ttf file. On failure returns nullptr and sets error naming the file.
    static std::shared_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
    /// DejaVu Sans (or its bold face) from the system, loaded once. When the font file is
    /// missing, logs an error naming the path and the package that provides it (once) and
    /// returns nullptr.
    static std::shared_ptr<Font> Default(FontStyle style = FontStyle::Normal);
    static const char* DefaultPath(FontStyle style);

    const std::string& path() const { return _path; }
    /// The atlas for a pixel size (4..512), made on first use.
    FontAtlas& Atlas(int pixelSize);

    /// Distance between baselines at fontSize (same units as fontSize).
    float LineHeight(float fontSize);
    /// Width of a single line of text (tags and line breaks not interpreted).
    float MeasureWidth(std::string_view text, float fontSize);
    /// Size of the block when wrapped to maxWidth (no wrapping when maxWidth <= 0).
    Vector2 Measure(std::string_view text, float fontSize, float maxWidth = 0.0f);
    /// Lays text out inside settings.box.
    TextLayout Layout(std::string_view text, const TextSettings& settings);

    /// Decodes UTF-8; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);

private:
    friend class FontAtlas;
    Font() = default;
    std::string _path;
    std::vector<unsigned char> _data;
    struct Info;
    std::unique_ptr<Info> _info;
    std::map<int, std::unique_ptr<FontAtlas>> _atlases;
};

} // namespace engine
