// Textures (PNG in and out, pixel orientation), sprites as resources, and the font's
// measuring and layout.
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <stb_image.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace engine;
using ::testing::HasSubstr;

// Images are painted in memory, saved to a temporary folder and loaded back, so writer and reader
// are checked against each other, and stb_image reads one file independently to pin down the row
// order. Loading is covered both with immediate decoding and with decoding on first use, where
// damaged files have to be told apart before any pixel is wanted. The sprite tests build on such
// files through the resource folders of a running engine. The font tests mostly compare
// measurements with each other, since exact glyph widths belong to the font file.
TEST(TextureTest, PngRoundTripKeepsPixelsAndOrientation) {
    testsupport::TempDir dir;
    // 2 × 2: bottom row red, green; top row blue, half-transparent white.
    auto t = Texture::Filled(2, 2, Color::black());
    t->SetPixel(0, 0, Color::red());
    t->SetPixel(1, 0, Color::green());
    t->SetPixel(0, 1, Color::blue());
    t->SetPixel(1, 1, Color(1, 1, 1, 0.5f));
    std::string error;
    ASSERT_TRUE(t->SavePng(dir.File("t.png"), &error)) << error;

    // Image files store the top row first.
    int w, h, n;
    // Asking for 4 channels fixes the stride: a pixel is 4 bytes and a row 2 × 4 = 8, so raw[0]
    // starts the top row and raw[8] the bottom one.
    unsigned char* raw = stbi_load(dir.File("t.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw[0], 0); // top-left is blue
    EXPECT_EQ(raw[2], 255);
    EXPECT_EQ(raw[8], 255); // bottom-left is red
    EXPECT_EQ(raw[9], 0);
    stbi_image_free(raw);

    auto back = Texture::Load(dir.File("t.png"), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->width(), 2);
    ASSERT_EQ(back->height(), 2);
    EXPECT_EQ(back->GetPixel(0, 0), Color::red());
    EXPECT_EQ(back->GetPixel(1, 0), Color::green());
    EXPECT_EQ(back->GetPixel(0, 1), Color::blue());
    // Alpha passes through 8 bits, where 0.5 has no exact value: the nearest steps are 127/255 ≈
    // 0.498 and 128/255 ≈ 0.502.
    EXPECT_NEAR(back->GetPixel(1, 1).a, 0.5f, 0.01f);
    // Out-of-range reads clamp to the edge.
    EXPECT_EQ(back->GetPixel(-5, 99), Color::blue());
}

TEST(TextureTest, BadFilesGiveAnErrorNamingTheFile) {
    testsupport::TempDir dir;
    std::string error;
    EXPECT_FALSE(Texture::Load(dir.File("missing.png"), &error));
    EXPECT_THAT(error, HasSubstr("missing.png"));
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Load opens the file.
    std::ofstream(dir.File("junk.png")) << "not an image at all";
    EXPECT_FALSE(Texture::Load(dir.File("junk.png"), &error));
    EXPECT_THAT(error, HasSubstr("junk.png"));
    EXPECT_THAT(error, HasSubstr("cannot decode"));
    // Saving does not create missing folders. The error string still holds the previous message,
    // which is why a different file name is looked for here.
    EXPECT_FALSE(Texture::Filled(1, 1, Color::red())->SavePng(dir.File("no/such/folder/x.png"), &error));
    EXPECT_THAT(error, HasSubstr("x.png"));
}

// Binary mode and stream-buffer iterators keep each byte, whitespace included, so the result can
// be cut at exact offsets. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TextureTest, DecodingOnFirstUseKeepsTheSizeAndDecodesWhenRead) {
    testsupport::TempDir dir;
    auto t = Texture::Filled(3, 2, Color::black());
    t->SetPixel(2, 1, Color::green());
    std::string error;
    ASSERT_TRUE(t->SavePng(dir.File("t.png"), &error)) << error;

    auto lazy = Texture::Load(dir.File("t.png"), &error, TextureDecode::OnFirstUse);
    ASSERT_TRUE(lazy) << error;
    EXPECT_FALSE(lazy->decoded());
    EXPECT_EQ(lazy->width(), 3);
    EXPECT_EQ(lazy->height(), 2);
    EXPECT_EQ(lazy->path(), dir.File("t.png"));
    // Asked again after the size and path were read: those come from the header and the load call,
    // and must not trigger the decode that GetPixel does next.
    EXPECT_FALSE(lazy->decoded());
    EXPECT_EQ(lazy->GetPixel(2, 1), Color::green());
    EXPECT_TRUE(lazy->decoded());
    EXPECT_EQ(lazy->pixels(), t->pixels());

    // Reading the pixels array directly (as the GPU upload does) decodes too.
    auto upload = Texture::Load(dir.File("t.png"), &error, TextureDecode::OnFirstUse);
    ASSERT_TRUE(upload) << error;
    // Needs its own texture, because the one above was already decoded by GetPixel and would prove
    // nothing about pixels().
    EXPECT_EQ(upload->pixels(), t->pixels());
    EXPECT_TRUE(Texture::Load(dir.File("t.png"), &error)->decoded());
}

TEST(TextureTest, DecodingOnFirstUseStillRejectsBadFilesAtLoad) {
    testsupport::TempDir dir;
    ASSERT_TRUE(Texture::Filled(16, 16, Color::red())->SavePng(dir.File("good.png")));
    std::string png = ReadAll(dir.File("good.png"));
    // The cuts follow the PNG layout. The 8-byte signature and the 25-byte IHDR chunk make 33. The
    // closing IEND chunk is 12 bytes, so dropping 12 removes just that, and dropping 20 also takes
    // 8 bytes off the chunk before it.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage.png", "not an image at all"},
        {"header-only.png", png.substr(0, 33)},      // signature and IHDR, no data
        {"cut.png", png.substr(0, png.size() - 20)}, // IDAT cut short, IEND gone
        {"no-iend.png", png.substr(0, png.size() - 12)},
    };
    for (const Case& c : cases) {
        std::ofstream(dir.File(c.name), std::ios::binary) << c.bytes;
        std::string error;
        // The failure has to come from Load itself, as a caller that defers decoding gets no error
        // string later when it reads pixels.
        EXPECT_FALSE(Texture::Load(dir.File(c.name), &error, TextureDecode::OnFirstUse)) << c.name;
        EXPECT_THAT(error, HasSubstr(c.name));
    }
    std::string error;
    EXPECT_FALSE(Texture::Load(dir.File("missing.png"), &error, TextureDecode::OnFirstUse));
    EXPECT_THAT(error, HasSubstr("missing.png"));

    // A sound layout around damaged compressed data loads, and reading it gives a transparent
    // image of the header's size rather than a crash or an empty pixel array.
    std::string damaged = png;
    // The search lands on the chunk's type field. Adding 4 skips to its data, so the length and
    // type stay intact and the chunks can still be walked, while the overwritten 8 bytes include
    // the start of the compressed stream.
    size_t idat = damaged.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    for (size_t i = idat + 4; i < idat + 12; ++i)
        damaged[i] = char(0xff);
    std::ofstream(dir.File("damaged.png"), std::ios::binary) << damaged;
    auto t = Texture::Load(dir.File("damaged.png"), &error, TextureDecode::OnFirstUse);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->pixels().size(), size_t(16 * 16 * 4));
    // The source image was opaque red, so a clear pixel shows that the fallback image was used and
    // not a partly decoded one.
    EXPECT_EQ(t->GetPixel(3, 3), Color::clear());
}

// Gives each test an engine whose only asset root is a fresh temporary folder, already holding one
// 8 × 4 sprite image. Tests may add files under resources/Sprites before they load them.
class SpriteResourceTest : public rendertest::RenderTest {
protected:
    // The folder must exist before its path goes into the config, and the image is saved under
    // resources/ because resource paths are resolved below that folder, with .png appended.
    void Configure(EngineConfig& c) override {
        root = std::make_unique<testsupport::TempDir>();
        std::filesystem::create_directories(root->path() + "/resources/Sprites");
        c.assetRoots = {root->path()};
        auto t = Texture::Filled(8, 4, Color::yellow());
        t->SavePng(root->path() + "/resources/Sprites/Banner.png");
    }
    // Held by pointer so that the folder can be made in Configure, and kept as a member because
    // the test bodies still need its path.
    std::unique_ptr<testsupport::TempDir> root;
};

TEST_F(SpriteResourceTest, SpritesLoadByResourcePath) {
    auto s = Resources::LoadAsset<Sprite>("Sprites/Banner");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rect(), Rect(0, 0, 8, 4));
    EXPECT_EQ(s->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(s->name(), "Sprites/Banner");
    EXPECT_EQ(s->texture()->GetPixel(3, 2), Color::FromBytes(255, 235, 4));
    // Compares the returned pointers, so a second sprite with equal contents would fail.
    EXPECT_EQ(Resources::LoadAsset<Sprite>("Sprites/Banner"), s) << "cached";

    LogCapture log;
    EXPECT_FALSE(Resources::LoadAsset<Sprite>("Sprites/Nope"));
    EXPECT_TRUE(log.Contains("Sprites/Nope.png", LogType::Error));
    std::string error;
    // The two routes report differently: LoadAsset logs the error, while Sprite::Load fills the
    // string with the full path it tried under the given root.
    EXPECT_FALSE(Sprite::Load("Sprites/Nope", {root->path()}, &error));
    EXPECT_THAT(error, HasSubstr(root->path() + "/resources/Sprites/Nope.png"));
}

TEST_F(SpriteResourceTest, TheBorderTableGivesNamedSpritesTheirNineSliceBorder) {
    // The table has to be on disk before the first sprite load of this test. Entries are matched
    // by resource path without extension, and the four numbers reach the Vector4 in the same
    // order.
    std::ofstream(root->path() + "/resources/Sprites/SpriteBorders.json")
        << R"({"borders": [{"sprite": "Sprites/Banner", "border": [1, 2, 3, 1]}]})";
    Texture::Filled(4, 4, Color::white())->SavePng(root->path() + "/resources/Sprites/Plain.png");
    auto banner = Resources::LoadAsset<Sprite>("Sprites/Banner");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->border(), Vector4(1, 2, 3, 1));
    auto plain = Resources::LoadAsset<Sprite>("Sprites/Plain");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->hasBorder()) << "sprites missing from the table have none";
}

TEST(SpriteTest, RectPivotAndTextureCoordinates) {
    auto tex = Texture::Filled(200, 100, Color::white());
    // On a 200 × 100 texture the rect spans x 50 to 150 and y 25 to 75, giving 0.25 to 0.75 both
    // ways. Pivot (0, 1) of a 100 × 50 rect is pixel (0, 50), and at 50 pixels per unit the sprite
    // measures 2 × 1.
    auto s = Sprite::Create(tex, Rect(50, 25, 100, 50), {0, 1}, 50, {4, 5, 6, 7});
    EXPECT_EQ(s->uvMin(), Vector2(0.25f, 0.25f));
    EXPECT_EQ(s->uvMax(), Vector2(0.75f, 0.75f));
    EXPECT_EQ(s->pivotPixels(), Vector2(0, 50));
    EXPECT_EQ(s->worldSize(), Vector2(2, 1));
    EXPECT_TRUE(s->hasBorder());
    EXPECT_FALSE(Sprite::Create(tex)->hasBorder());
}

class FontTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp makes GoogleTest skip the test body, so the tests can use font
    // without checking it.
    void SetUp() override {
        font = Font::Default();
        ASSERT_TRUE(font) << "DejaVu Sans is needed: " << Font::DefaultPath(FontStyle::Normal);
    }
    std::shared_ptr<Font> font;
};

TEST_F(FontTest, MeasuresLinesAndBlocks) {
    float hello = font->MeasureWidth("Hello", 20);
    EXPECT_GT(hello, 40.0f);
    EXPECT_LT(hello, 80.0f);
    EXPECT_NEAR(font->MeasureWidth("HelloHello", 20), 2 * hello, 1.0f);
    EXPECT_NEAR(font->MeasureWidth("Hello", 40), 2 * hello, 1.5f) << "widths scale with the size";
    Vector2 two = font->Measure("Hello\nHello", 20);
    EXPECT_NEAR(two.x, hello, 0.5f);
    // The extra line adds exactly one line height, whatever the height of a single line is.
    EXPECT_NEAR(two.y - font->Measure("Hello", 20).y, font->LineHeight(20), 0.01f);
    // Default is static: calling it through font ignores that instance and fetches the bold face.
    EXPECT_GT(font->Default(FontStyle::Bold)->MeasureWidth("Hello", 20), hello) << "bold is wider";
}

TEST_F(FontTest, WrapsAtSpacesAndInsideLongWords) {
    TextSettings s;
    s.fontSize = 20;
    float word = font->MeasureWidth("three", 20);
    // One and a half times the width of "three" holds any one of the words, but no two of them
    // together.
    s.box = Rect(0, 0, word * 1.5f, 200);
    TextLayout l = font->Layout("one two three", s);
    ASSERT_EQ(l.lines.size(), 3u);
    for (const TextLine& line : l.lines)
        EXPECT_LE(line.width, s.box.width + 0.01f);
    // 3 + 3 + 5 letters make 11 quads.
    EXPECT_EQ(l.quads.size(), 11u) << "spaces draw nothing";

    // With no space to break at and only half the needed width, the word itself has to be split.
    s.box = Rect(0, 0, word * 0.5f, 200);
    TextLayout broken = font->Layout("three", s);
    EXPECT_GE(broken.lines.size(), 2u);
    for (const TextLine& line : broken.lines)
        EXPECT_LE(line.width, s.box.width + 0.01f);

    // The box is still half a word wide, so without wrapping the text overruns it on one line.
    s.wrap = false;
    EXPECT_EQ(font->Layout("one two three", s).lines.size(), 1u);
    EXPECT_TRUE(font->Layout("", s).lines.empty());
}

TEST_F(FontTest, AlignsInTheBox) {
    TextSettings s;
    s.fontSize = 20;
    // The box covers x 100 to 400 and y 50 to 150 with y pointing up, so its centre is (250, 100)
    // and upper anchors touch 150.
    s.box = Rect(100, 50, 300, 100);
    float w = font->MeasureWidth("Hi there", 20);
    struct Row {
        TextAnchor anchor;
        float left, top; // expected line start and block top
    } rows[] = {
        {TextAnchor::UpperLeft, 100, 150},
        {TextAnchor::UpperRight, 400 - w, 150},
        {TextAnchor::MiddleCenter, 250 - w / 2, 100 + 0},
        {TextAnchor::LowerCenter, 250 - w / 2, 50},
    };
    for (const Row& r : rows) {
        s.alignment = r.anchor;
        TextLayout l = font->Layout("Hi there", s);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_NEAR(l.bounds.x, r.left, 0.01f) << int(r.anchor);
        // Each anchor is checked on the edge it fixes: the upper rows compare top with the block's
        // upper edge, the lower row with its bottom edge, and the middle row checks the centre.
        if (r.anchor == TextAnchor::UpperLeft || r.anchor == TextAnchor::UpperRight) {
            EXPECT_NEAR(l.bounds.yMax(), r.top, 0.01f);
        } else if (r.anchor == TextAnchor::LowerCenter) {
            EXPECT_NEAR(l.bounds.y, r.top, 0.01f);
        } else {
            EXPECT_NEAR(l.bounds.center().y, 100, 0.01f);
        }
        // Every glyph lies inside the line's box.
        for (const GlyphQuad& q : l.quads) {
            // Two pixels of slack, since a glyph's shape may reach slightly past the advance width
            // that the line is measured by.
            EXPECT_GE(q.position.x, l.bounds.x - 2);
            EXPECT_LE(q.position.xMax(), l.bounds.xMax() + 2);
        }
    }
}

TEST_F(FontTest, RichTextColoursAndUnicode) {
    TextSettings s;
    s.fontSize = 16;
    s.color = Color::white();
    TextLayout l = font->Layout("<color=#FF0000>R</color><b>G</b>", s);
    ASSERT_EQ(l.quads.size(), 2u);
    EXPECT_EQ(l.quads[0].color, Color::red());
    // No colour tag is open here, so G falls back to the settings' white, and bold leaves the
    // colour alone.
    EXPECT_EQ(l.quads[1].color, Color::white());
    EXPECT_EQ(font->Layout("<foo>", s).quads.size(), 5u) << "unknown tags stay text";
    s.richText = false;
    EXPECT_EQ(font->Layout("<b>", s).quads.size(), 3u);

    EXPECT_EQ(Font::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), std::u32string(U"a\u00E9\u20AC"));
    // The stray byte becomes one replacement character, and the cut-off three-byte sequence one
    // for each of its two bytes. The literals are split because the hex escape would otherwise
    // swallow the following b as another digit.
    EXPECT_EQ(Font::DecodeUtf8("\xFF"
                               "b\xE2\x82"),
              std::u32string(U"\uFFFD"
                             "b\uFFFD\uFFFD"));
    // A glyph outside the first atlas set (Greek omega) is added on demand.
    TextLayout omega = font->Layout("\xCE\xA9", s);
    ASSERT_EQ(omega.quads.size(), 1u);
    EXPECT_GT(omega.quads[0].position.width, 4.0f);
    // A non-empty texture range shows that the glyph was given room in the atlas, not just a size
    // in the layout.
    EXPECT_GT(omega.quads[0].uvMax.x, omega.quads[0].uvMin.x);
}

TEST(FontLoadTest, MissingOrBadFontFilesAreReported) {
    testsupport::TempDir dir;
    std::string error;
    EXPECT_FALSE(Font::Load(dir.File("none.ttf"), &error));
    EXPECT_THAT(error, HasSubstr("none.ttf"));
    std::ofstream(dir.File("bad.ttf")) << "definitely not a font";
    EXPECT_FALSE(Font::Load(dir.File("bad.ttf"), &error));
    EXPECT_THAT(error, HasSubstr("bad.ttf"));
}

} // namespace
