// RGBA colour with float channels in 0..1 (linear as stored; no colour-space conversion).
#pragma once

#include "engine/math/Vector4.h"

#include <cstdint>

namespace engine {

// A plain value whose arithmetic never clamps, so results can leave 0..1: white() + white() holds
// 2 in each channel, alpha included. A default-constructed Color is opaque black, unlike clear(),
// whose alpha is 0.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // These are 235/255 and 4/255, so this is not the yellow that TryParseHtml returns, which is
    // 255, 255, 0.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    /// From 8-bit channels.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// Parses "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (alpha defaults to opaque) or one of the
    /// HTML colour names (red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia,
    /// white, silver, grey, black, orange, brown, maroon, green, olive, navy, teal, aqua,
    /// magenta). Hex needs the '#'. Returns false on anything else and leaves out unchanged.
    static bool TryParseHtml(const char* text, Color& out);

    static Color Lerp(Color x, Color y, float t) {
        // Clamping keeps the result between x and y; t = 1.5 gives the same colour as t = 1.
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // The weights add up to 1, so white gives 1 and pure green 0.587. Alpha plays no part.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Index 3 reaches alpha, as does any other index outside 0..2.
    float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    friend Color operator*(float s, Color c) { return c * s; }
    Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    // Inherits the tolerance of Vector4 equality, so tiny rounding differences still count as
    // equal. One 8-bit step (1/255, about 0.0039) is far larger and keeps two colours distinct.
    bool operator==(Color o) const { return Vector4(r, g, b, a) == Vector4(o.r, o.g, o.b, o.a); }
    bool operator!=(Color o) const { return !(*this == o); }
    explicit operator Vector4() const { return {r, g, b, a}; }
};

inline bool Color::TryParseHtml(const char* text, Color& out) {
    if (!text || !*text) return false;
    if (*text != '#') {
        // A colour name, compared without regard to case.
        struct Named {
            const char* name;
            uint32_t rgb;
        };
        // Names must be lower case here, because only the input is folded before comparing. Some
        // values differ from the constants above: "green" is 0x008000, while green() matches
        // "lime".
        static constexpr Named kNames[] = {
            {"red", 0xFF0000},       {"cyan", 0x00FFFF},    {"blue", 0x0000FF},   {"darkblue", 0x0000A0},
            {"lightblue", 0xADD8E6}, {"purple", 0x800080},  {"yellow", 0xFFFF00}, {"lime", 0x00FF00},
            {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},   {"silver", 0xC0C0C0}, {"grey", 0x808080},
            {"black", 0x000000},     {"orange", 0xFFA500},  {"brown", 0xA52A2A},  {"maroon", 0x800000},
            {"green", 0x008000},     {"olive", 0x808000},   {"navy", 0x000080},   {"teal", 0x008080},
            {"aqua", 0x00FFFF},      {"magenta", 0xFF00FF},
        };
        for (const Named& n : kNames) {
            int i = 0;
            // Setting bit 0x20 turns A-Z into a-z. The end of text becomes a space, which matches
            // no letter, so the loop cannot run past a short input.
            while (n.name[i] && (text[i] | 0x20) == n.name[i])
                ++i;
            // Both strings must end together, which rejects prefixes such as "re" and longer words
            // such as "redx".
            if (!n.name[i] && !text[i]) {
                // Each cast keeps the low byte: 0xFFA500 splits into 0xFF, 0xA5 and 0x00. Alpha
                // takes its default of 255.
                out = FromBytes(uint8_t(n.rgb >> 16), uint8_t(n.rgb >> 8), uint8_t(n.rgb));
                return true;
            }
        }
        return false;
    }
    ++text;
    uint32_t digits[8];
    int n = 0;
    for (; text[n]; ++n) {
        char c = text[n];
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        // The length test comes before the store, so a ninth digit fails instead of overrunning
        // digits.
        if (d < 0 || n >= 8) return false;
        digits[n] = static_cast<uint32_t>(d);
    }
    // Alpha starts opaque and is replaced only by the four- and eight-digit forms.
    uint32_t channel[4] = {0, 0, 0, 0xFF};
    if (n == 3 || n == 4) {
        // "#F80" gives 15 * 17 = 255, 8 * 17 = 136 and 0, the same as "#FF8800".
        for (int i = 0; i < n; ++i)
            channel[i] = digits[i] * 17; // #RGB(A): each digit doubled
    } else if (n == 6 || n == 8) {
        for (int i = 0; i < n / 2; ++i)
            channel[i] = digits[2 * i] * 16 + digits[2 * i + 1];
    } else {
        return false;
    }
    // The first write to out on the hex path comes after every check has passed, which is what
    // leaves it unchanged on failure.
    out = FromBytes(uint8_t(channel[0]), uint8_t(channel[1]), uint8_t(channel[2]), uint8_t(channel[3]));
    return true;
}

} // namespace engine
