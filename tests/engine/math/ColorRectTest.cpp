// Color: parsing of HTML colour strings. Rect: containment (minimum edges in, maximum edges
// out) and overlap, including rectangles with a negative size.
#include "MathExpect.h"

namespace engine {
namespace {

// Each expected channel is a byte value divided by 255, so "#0F08" expands to bytes 00, FF, 00, 88
// and its alpha is 136 / 255, about 0.533. The name rows pin this parser's own table: darkblue has
// a blue byte of 160 here, while the CSS colour of that name uses 139, so the row must not be
// "corrected" to the CSS value.
TEST(Color, TryParseHtmlAcceptsHexFormsAndNames) {
    const struct {
        const char* text;
        Color expected;
        const char* why;
    } cases[] = {
        {"#FF0000", {1, 0, 0, 1}, "#RRGGBB, alpha defaults to opaque"},
        {"#ff8000", {1, 128 / 255.0f, 0, 1}, "lower-case digits"},
        {"#00FF0080", {0, 1, 0, 128 / 255.0f}, "#RRGGBBAA"},
        {"#F00", {1, 0, 0, 1}, "#RGB doubles each digit"},
        {"#0F08", {0, 1, 0, 0x88 / 255.0f}, "#RGBA doubles each digit"},
        {"red", {1, 0, 0, 1}, "a colour name"},
        {"orange", {1, 165 / 255.0f, 0, 1}, "orange is #FFA500"},
        {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}, "grey is #808080"},
        {"darkblue", {0, 0, 160 / 255.0f, 1}, "darkblue is #0000A0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The start value of 0.3 in all four channels matches none of the rows, so a parse that
        // returned true without writing its result would still fail the comparison below.
        Color parsed(0.3f, 0.3f, 0.3f, 0.3f);
        ASSERT_TRUE(Color::TryParseHtml(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.expected) << c.text << " gave " << parsed;
    }
}

// Only the return value is pinned for bad text. What the output colour holds after a failed parse
// is left open.
TEST(Color, TryParseHtmlRejectsBadText) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"FF0000", "hex digits need the leading #"},
        {"#GG0000", "not hex digits"},
        {"#12345", "five digits"},
        {"#FF0000FF00", "ten digits"},
        {"#", "nothing after #"},
        {"#FF 000", "a space inside"},
        {"", "empty"},
        {nullptr, "no text"},
        {"reddish", "not a colour name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Color parsed = Color::white();
        EXPECT_FALSE(Color::TryParseHtml(c.text, parsed)) << (c.text ? c.text : "(null)");
    }
}

// The rectangle spans x 0 to 10 and y 0 to 5, and each axis is tested as min <= p < max. (0, 4.99)
// is inside because 4.99 < 5, while (5, 5) is outside because 5 < 5 fails.
TEST(Rect, ContainsIncludesTheMinimumEdgesOnly) {
    const Rect r(0, 0, 10, 5);
    const struct {
        Vector2 p;
        bool inside;
        const char* why;
    } cases[] = {
        {{5, 2.5f}, true, "centre"},
        {{0, 0}, true, "minimum corner"},
        {{0, 4.99f}, true, "on the minimum x edge"},
        {{10, 2}, false, "on the maximum x edge"},
        {{5, 5}, false, "on the maximum y edge"},
        {{10, 5}, false, "maximum corner"},
        {{-0.01f, 2}, false, "just left of it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(r.Contains(c.p), c.inside);
    }
}

TEST(Rect, OverlapsNeedsSharedArea) {
    const Rect r(0, 0, 10, 10);
    const struct {
        Rect other;
        bool overlaps;
        const char* why;
    } cases[] = {
        {{5, 5, 10, 10}, true, "partial"},
        {{2, 2, 1, 1}, true, "inside"},
        {{-5, -5, 20, 20}, true, "around"},
        {{-5, -5, 5.01f, 5.01f}, true, "a corner"},
        {{10, 0, 5, 5}, false, "touching edges share no area"},
        {{20, 20, 1, 1}, false, "apart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps);
        // Overlap has to be symmetric, so each pair is also asked the other way round.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
    }
}

TEST(Rect, NegativeSizeCountsOnlyWhenInverseIsAllowed) {
    const Rect flipped(10, 0, -10, 10); // x runs from 10 down to 0
    // The edges are not reordered: xMax is 10 + (-10) = 0, which leaves xMin greater than xMax.
    EXPECT_EQ(flipped.xMin(), 10.0f);
    EXPECT_EQ(flipped.xMax(), 0.0f);
    // Without the flag no x can satisfy 10 <= x < 0, so the rectangle contains nothing.
    EXPECT_FALSE(flipped.Contains({5, 5}));
    EXPECT_TRUE(flipped.Contains({5, 5}, true));
    EXPECT_FALSE(flipped.Contains({0, 5}, true)); // the maximum edge (x = 0 here) stays outside
    EXPECT_FALSE(flipped.Overlaps(Rect(2, 2, 1, 1)));
    EXPECT_TRUE(flipped.Overlaps(Rect(2, 2, 1, 1), true));
}

} // namespace
} // namespace engine
