/*
 * Loads a TrueType font, draws its glyphs into one texture per pixel size, and lays text out as
 * coloured quads on that texture. Layout decodes UTF-8, splits off the tags, asks the atlas for
 * each glyph, breaks the lines and then places them. Font owns the file's bytes and the atlases,
 * and FontAtlas reads the bytes back through its pointer to the Font. An unknown character makes
 * the atlas rebuild itself, which changes texture coordinates and ends references to glyphs, so
 * glyphs are fetched before coordinates are read.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace engine {

struct Font::Info {
    stbtt_fontinfo font{};
    /// Kerning by glyph pair: the font's tables are searched once per pair, not per layout
    /// (text is laid out again every frame it changes, and the search is linear in the table).
    std::unordered_map<uint64_t, int> kerning;

    // Returns kerning in the font's own units; callers multiply by the atlas's _scale to get
    // pixels.
    int Kern(int first, int second) {
        // The first glyph fills the upper 32 bits and the second the lower, so (1, 2) and (2, 1)
        // are separate pairs. The casts through uint32_t keep a sign bit from spreading into the
        // other half.
        const uint64_t key = (uint64_t(uint32_t(first)) << 32) | uint32_t(second);
        // Pairs without kerning are stored as 0 too, so they are not searched for again.
        auto [it, added] = kerning.try_emplace(key, 0);
        if (added) it->second = stbtt_GetGlyphKernAdvance(&font, first, second);
        return it->second;
    }
};

// Defined here because destroying the Info held by pointer needs its complete type, which this
// file alone declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = path + ": cannot open the font file";
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + got);
    std::fclose(f);
    auto font = std::shared_ptr<Font>(new Font());
    font->_path = path;
    // The bytes must be in their final place before stbtt_InitFont: stb keeps a pointer to them
    // and copies nothing, so _data must not change or move its buffer afterwards.
    font->_data = std::move(bytes);
    font->_info = std::make_unique<Info>();
    // An empty file gets offset -1 here, so stb is not asked to read a header that does not exist.
    int offset = font->_data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->_data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->_info->font, font->_data.data(), offset)) {
        if (error) *error = path + ": not a TrueType font";
        return nullptr;
    }
    return font;
}

const char* Font::DefaultPath(FontStyle style) {
    return style == FontStyle::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<Font> Font::Default(FontStyle style) {
    struct Slot {
        std::shared_ptr<Font> font;
        bool tried = false;
    };
    static Slot slots[2];
    Slot& slot = slots[style == FontStyle::Bold ? 1 : 0];
    if (!slot.tried) {
        // Set before loading, so a missing font is reported once per style and later calls return
        // nullptr quietly.
        slot.tried = true;
        std::string error;
        slot.font = Load(DefaultPath(style), &error);
        if (!slot.font)
            Debug::LogError("Font: " + error +
                            " — texts cannot be drawn; install the fonts-dejavu-core package");
    }
    return slot.font;
}

FontAtlas& Font::Atlas(int pixelSize) {
    // Callers must scale by the atlas's pixelSize, not by the size they asked for: 600 yields the
    // 512 atlas.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto& slot = _atlases[pixelSize];
    if (!slot) {
        // The atlas lives on the heap behind the map's pointer, so references to it stay good
        // while other sizes are added.
        slot = std::make_unique<FontAtlas>();
        FontAtlas& a = *slot;
        a._font = this;
        a._pixelSize = pixelSize;
        const stbtt_fontinfo* fi = &_info->font;
        a._scale = stbtt_ScaleForMappingEmToPixels(fi, float(pixelSize));
        int asc, desc, gap;
        stbtt_GetFontVMetrics(fi, &asc, &desc, &gap);
        a._ascent = float(asc) * a._scale;
        a._descent = float(desc) * a._scale;
        // stb gives the descent as a negative number, so subtracting it adds height: 1900 - (-500)
        // + 0 units at a scale of 0.01 make 24 pixels.
        a._lineHeight = float(asc - desc + gap) * a._scale;
        // Printable ASCII and Latin-1, plus the punctuation texts commonly use.
        for (char32_t c = 32; c < 127; ++c)
            a._codepoints.push_back(c);
        for (char32_t c = 160; c < 256; ++c)
            a._codepoints.push_back(c);
        for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022',
                           U'\u2026', U'\u20AC', U'\uFFFD'})
            a._codepoints.push_back(c);
        a.Rebuild();
    }
    return *slot;
}

// Draws every known code point afresh, since packing has no way to add one glyph to a finished
// atlas here. If the packer cannot start, it returns false and leaves the earlier texture and
// glyphs as they were.
bool FontAtlas::Rebuild() {
    const stbtt_fontinfo* fi = &_font->_info->font;
    std::vector<int> points(_codepoints.begin(), _codepoints.end());
    // Starts zeroed, so a glyph that never found room has no size, and Layout makes no quad for
    // it.
    std::vector<stbtt_packedchar> packed(points.size());
    // Start from a square that holds the glyphs' cells with some slack; double the height
    // until they fit.
    float cell = float(_pixelSize) * 1.25f + 2.0f;
    int side = 64;
    // At 16 px a cell is 22 wide, and the 201 starting characters need 22 * 22 * 201 = 97284
    // pixels; 256 squared is too small, so side becomes 512.
    while (float(side) * float(side) < cell * cell * float(points.size()))
        side *= 2;
    int w = std::min(side, 4096), h = std::min(side, 4096);
    std::vector<unsigned char> alpha;
    for (;;) {
        // Each attempt starts from a blank bitmap of the new size, as the packer places the glyphs
        // anew.
        alpha.assign(size_t(w) * size_t(h), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 1, nullptr)) return false;
        stbtt_PackSetOversampling(&pc, 1, 1);
        stbtt_pack_range range{};
        // The macro tells stb to map the em square to the pixel size, as
        // stbtt_ScaleForMappingEmToPixels does in Atlas. Without it, glyph sizes would not match
        // the metrics and the kerning scale.
        range.font_size = STBTT_POINT_SIZE(float(_pixelSize));
        range.array_of_unicode_codepoints = points.data();
        range.num_chars = int(points.size());
        range.chardata_for_range = packed.data();
        int ok = stbtt_PackFontRanges(&pc, _font->_data.data(), 0, &range, 1);
        stbtt_PackEnd(&pc);
        if (ok) break;
        // At the height limit the partly filled atlas is accepted, with a warning, instead of
        // looping on.
        if (h >= 4096) {
            Debug::LogWarning("Font: the glyph atlas of " + _font->_path + " at " +
                              std::to_string(_pixelSize) + " px is full; some glyphs are missing");
            break;
        }
        h *= 2;
    }
    // White RGBA with coverage in alpha, bottom row first.
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = &alpha[size_t(h - 1 - y) * size_t(w)];
        uint8_t* dst = &rgba[size_t(y) * size_t(w) * 4];
        for (int x = 0; x < w; ++x) {
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x];
        }
    }
    // An existing texture is refilled in place, so those who hold it keep the same object, though
    // coordinates taken earlier no longer fit its contents.
    if (_texture)
        _texture->SetPixels(w, h, std::move(rgba));
    else
        _texture = Texture::FromPixels(w, h, std::move(rgba));
    _glyphs.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph g;
        // stb's bitmap rows run top-down with y0 the top; the texture is flipped.
        g.uvMin = {float(p.x0) / float(w), float(h - p.y1) / float(h)};
        // In a 256-pixel-high atlas, a glyph in rows 4 to 20 from the top gets v from 236/256 to
        // 252/256.
        g.uvMax = {float(p.x1) / float(w), float(h - p.y0) / float(h)};
        // stb measures downward from the baseline and quads are placed upward, so the lower edge
        // is -yoff2: with yoff -12 and yoff2 3, the quad starts 3 below the baseline and is 15
        // high.
        g.offset = {p.xoff, -p.yoff2};
        g.size = {p.xoff2 - p.xoff, p.yoff2 - p.yoff};
        g.advance = p.xadvance;
        g.glyphIndex = stbtt_FindGlyphIndex(fi, points[i]);
        _glyphs[char32_t(points[i])] = g;
    }
    return true;
}

// The reference is good until a later call adds a glyph, as Rebuild clears the map. Control
// characters and those the font lacks fall through to the question mark without joining the atlas.
const Glyph& FontAtlas::Get(char32_t cp) {
    auto it = _glyphs.find(cp);
    if (it != _glyphs.end()) return it->second;
    if (cp >= 32 && stbtt_FindGlyphIndex(&_font->_info->font, int(cp)) != 0) {
        _codepoints.push_back(cp);
        Rebuild();
        it = _glyphs.find(cp);
        if (it != _glyphs.end()) return it->second;
    }
    return _glyphs[U'?'];
}

std::u32string Font::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // Lead byte: 110xxxxx, 1110xxxx or 11110xxx, followed by n bytes 10xxxxxx.
        int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for n = 1, 2, 3. For E2 82 AC
        // it leaves 2, then (2 << 6) | 2 = 130 and (130 << 6) | 0x2C = 0x20AC, the euro sign.
        char32_t cp = c & (0x3F >> n);
        bool ok = n > 0;
        for (int k = 1; ok && k <= n; ++k) {
            if (i + size_t(k) >= s.size())
                ok = false;
            else if ((static_cast<unsigned char>(s[i + size_t(k)]) & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips one byte only, so that a valid character after a broken sequence survives: E2
            // 41 decodes to U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(n) + 1;
    }
    return out;
}

float Font::LineHeight(float fontSize) {
    FontAtlas& a = Atlas(std::max(1, int(std::lround(fontSize))));
    // The atlas has a whole pixel size, so its metrics are stretched to the size asked for: 13.4
    // uses the 13 px atlas times 13.4 / 13.
    return a.lineHeight() * fontSize / float(a.pixelSize());
}

// Measures the text as one run: tags and newlines are not interpreted but count as characters,
// unlike in Measure.
float Font::MeasureWidth(std::string_view text, float fontSize) {
    FontAtlas& a = Atlas(std::max(1, int(std::lround(fontSize))));
    float s = fontSize / float(a.pixelSize());
    float w = 0.0f;
    int prev = 0;
    for (char32_t cp : DecodeUtf8(text)) {
        const Glyph& g = a.Get(cp);
        if (prev) w += float(_info->Kern(prev, g.glyphIndex)) * a._scale * s;
        w += g.advance * s;
        // The index is kept rather than the Glyph, because the next Get may rebuild the atlas.
        prev = g.glyphIndex;
    }
    return w;
}

Vector2 Font::Measure(std::string_view text, float fontSize, float maxWidth) {
    TextSettings t;
    t.fontSize = fontSize;
    t.wrap = maxWidth > 0.0f;
    // Without a limit the box is merely very wide; its width affects where lines sit, not the size
    // returned.
    t.box = Rect(0, 0, maxWidth > 0.0f ? maxWidth : 1e9f, 0);
    return Layout(text, t).size;
}

namespace {
struct Char {
    char32_t cp;
    Color color;
};

// Splits rich-text tags from the characters, giving each character its colour.
std::vector<Char> ParseRich(const std::u32string& text, bool rich, Color base) {
    std::vector<Char> out;
    // A stack of open colours with the base at the bottom, which is never popped, so back() has a
    // value even after stray closing tags.
    std::vector<Color> colors{base};
    for (size_t i = 0; i < text.size(); ++i) {
        if (rich && text[i] == U'<') {
            size_t end = text.find(U'>', i);
            if (end != std::u32string::npos) {
                std::string tag;
                for (size_t k = i + 1; k < end; ++k)
                    tag.push_back(text[k] < 128 ? char(text[k]) : '?');
                bool known = true;
                if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    // Drops the first and last character of a quoted value, turning "red" in
                    // quotes into red; a lone quote becomes empty.
                    if (!v.empty() && (v.front() == '"' || v.front() == '\''))
                        v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
                    Color c;
                    // The tag's alpha is multiplied by the base's, so that fading the whole text
                    // fades its coloured parts too.
                    if (Color::TryParseHtml(v.c_str(), c))
                        colors.push_back(c * Color(1, 1, 1, base.a));
                    else
                        known = false;
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (!(tag == "b" || tag == "/b" || tag == "i" || tag == "/i" ||
                             tag.rfind("size=", 0) == 0 || tag == "/size")) {
                    known = false;
                }
                // Known tags are jumped over, and the bold, italic and size ones have no further
                // effect. For an unknown tag the < is kept as an ordinary character and the rest
                // follows it, so nothing typed is lost.
                if (known) {
                    i = end;
                    continue;
                }
            }
        }
        out.push_back({text[i], colors.back()});
    }
    return out;
}
} // namespace

TextLayout Font::Layout(std::string_view text, const TextSettings& st) {
    TextLayout out;
    int px = st.atlasPixelSize > 0 ? st.atlasPixelSize : std::max(1, int(std::lround(st.fontSize)));
    FontAtlas& a = Atlas(px);
    out.atlas = a.texture();
    const float s = st.fontSize / float(a.pixelSize());
    const float kernScale = a._scale * s;
    std::vector<Char> chars = ParseRich(DecodeUtf8(text), st.richText, st.color);
    // Make sure every glyph is in the atlas before any coordinates are read (adding one
    // rebuilds the atlas and moves the others).
    for (const Char& c : chars)
        a.Get(c.cp);
    out.atlas = a.texture();

    // The advance of character i plus its kerning with the one before; the first of a line has no
    // neighbour and gets none.
    auto advance = [&](const std::vector<Char>& line, size_t i) {
        const Glyph& g = a.Get(line[i].cp);
        float adv = g.advance * s;
        if (i > 0) adv += float(_info->Kern(a.Get(line[i - 1].cp).glyphIndex, g.glyphIndex)) * kernScale;
        return adv;
    };
    // Trailing spaces and tabs do not count, so they neither force a break nor shift centred and
    // right-aligned lines.
    auto widthOf = [&](const std::vector<Char>& line) {
        size_t n = line.size();
        while (n > 0 && (line[n - 1].cp == U' ' || line[n - 1].cp == U'\t'))
            --n;
        float w = 0.0f;
        for (size_t i = 0; i < n; ++i)
            w += advance(line, i);
        return w;
    };

    // Break into lines.
    std::vector<std::vector<Char>> lines;
    std::vector<Char> line;
    const float maxW = st.box.width;
    for (const Char& c : chars) {
        if (c.cp == U'\n') {
            lines.push_back(std::move(line));
            line.clear();
            continue;
        }
        if (c.cp == U'\r') continue;
        line.push_back(c);
        // A space cannot overflow, as widthOf ignores it at the end, and a single character stays
        // even in a box narrower than itself; otherwise it would be pushed down again and again.
        if (!st.wrap || c.cp == U' ' || line.size() == 1) continue;
        if (widthOf(line) <= maxW) continue;
        // Overflows: break at the last space, or before this character inside a long word.
        size_t sp = std::string::npos;
        // Starts at the character before the one just added and searches backward; the line has at
        // least two characters here.
        for (size_t k = line.size() - 1; k-- > 0;)
            if (line[k].cp == U' ') {
                sp = k;
                break;
            }
        if (sp != std::string::npos) {
            // The space at the break belongs to neither line: if "ab cd" overflows at d, sp is 2,
            // leaving "ab" above and "cd" to go on.
            std::vector<Char> rest(line.begin() + long(sp) + 1, line.end());
            line.resize(sp);
            lines.push_back(std::move(line));
            line = std::move(rest);
        } else {
            Char last = line.back();
            line.pop_back();
            lines.push_back(std::move(line));
            line = {last};
        }
    }
    // Text ending in a newline gets a last empty line, so "a" with a newline counts as two lines,
    // while empty text has none.
    if (!line.empty() || !lines.empty()) lines.push_back(std::move(line));
    if (lines.empty()) {
        out.bounds = Rect(st.box.x, st.box.y, 0, 0);
        return out;
    }

    const float ascent = a.ascent() * s, descent = a.descent() * s;
    const float lineH = a.lineHeight() * s * st.lineSpacing;
    const float blockH = float(lines.size() - 1) * lineH + (ascent - descent);
    float top;
    // Relies on the alignment values running left, centre, right within top, middle, bottom: 5
    // gives row 1, column 2, the middle right.
    int row = int(st.alignment) / 3, col = int(st.alignment) % 3;
    if (row == 0)
        top = st.box.yMax();
    else if (row == 1)
        top = st.box.y + st.box.height * 0.5f + blockH * 0.5f;
    else
        top = st.box.y + blockH;

    float maxLineW = 0.0f, minX = 1e30f, maxX = -1e30f;
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& ln = lines[li];
        TextLine tl;
        tl.firstQuad = int(out.quads.size());
        tl.width = widthOf(ln);
        // y grows upward, so each further line has a smaller baseline.
        tl.baseline = top - ascent - float(li) * lineH;
        float x = col == 0   ? st.box.x
                  : col == 1 ? st.box.x + (st.box.width - tl.width) * 0.5f
                             : st.box.xMax() - tl.width;
        // Only the line's start and baseline are rounded; the glyphs after it keep their
        // fractional advances, so spacing within the line is unchanged.
        if (st.snapToPixels) {
            x = std::round(x);
            tl.baseline = std::round(tl.baseline);
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + tl.width);
        for (size_t i = 0; i < ln.size(); ++i) {
            float adv = advance(ln, i);
            if (i > 0) x += adv - a.Get(ln[i].cp).advance * s; // the kerning part
            const Glyph& g = a.Get(ln[i].cp);
            // Blanks such as the space have no picture: they make no quad but still move x on, so
            // quads and characters do not match one to one.
            if (g.size.x > 0 && g.size.y > 0) {
                GlyphQuad q;
                q.position =
                    Rect(x + g.offset.x * s, tl.baseline + g.offset.y * s, g.size.x * s, g.size.y * s);
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                q.color = ln[i].color;
                out.quads.push_back(q);
            }
            x += g.advance * s;
        }
        tl.quadCount = int(out.quads.size()) - tl.firstQuad;
        maxLineW = std::max(maxLineW, tl.width);
        out.lines.push_back(tl);
    }
    out.size = {maxLineW, blockH};
    // Spans the lines as placed: centred in a box from 0 to 100, widths 40 and 60 start at 30 and
    // 20 and end at 70 and 80, so the bounds run from 20 to 80.
    out.bounds = Rect(minX, top - blockH, maxX - minX, blockH);
    return out;
}

} // namespace engine
