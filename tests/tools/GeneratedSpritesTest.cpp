// The sprites in <build>/assets/resources/Sprites: one PNG per SVG source at the size the SVG
// declares, every sprite the game asks for present, transparent backgrounds, the UI pieces the
// game tints drawn in white, and the vehicle pictures rendered from the models.

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSources = CC_SPRITE_SOURCE_DIR;
const fs::path kBuilt = fs::path(CC_BUILD_DIR) / "assets/resources/Sprites";

// Loaded by these names ("Sprites/<Name>") from the game's UI and HUD.
const char* const kRequired[] = {
    "Panel",        "Button",        "ButtonPressed", "Coin",     "SteeringWheel",
    "JoystickBase", "JoystickKnob",  "Arrow",         "Hand",     "Gear",
    "MusicOn",      "MusicOff",      "SoundOn",       "SoundOff", "VibrationOn",
    "VibrationOff", "VehicleHandle", "PlaneHandle",   "White",
};

// Sprites drawn in white only, so that a tint gives exactly the tint colour.
const char* const kWhiteOnly[] = {
    "Panel", "MusicOn", "MusicOff", "SoundOn", "SoundOff", "VibrationOn", "VibrationOff", "White",
};

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A whole-pixel attribute of an element's tag, such as width="256"; 0 when absent. The name
// must follow white space, so "stroke-width" is not taken for "width".
int IntAttribute(const std::string& tag, const std::string& name) {
    std::string key = name + "=\"";
    for (std::size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t begin = at + key.size();
        std::size_t end = tag.find('"', begin);
        std::string digits = tag.substr(begin, end - begin);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
        return std::stoi(digits);
    }
    return 0;
}

// The width and height of the root <svg> element.
Size DeclaredSize(const fs::path& svg) {
    std::string text = ReadText(svg);
    std::size_t open = text.find("<svg");
    if (open == std::string::npos) return {};
    std::string tag = text.substr(open, text.find('>', open) - open);
    return {IntAttribute(tag, "width"), IntAttribute(tag, "height")};
}

// Width and height from the PNG's IHDR chunk, which always follows the 8-byte signature:
// length (4), "IHDR" (4), width (4, big-endian), height (4).
struct PngHeader {
    bool ok = false;
    Size size;
};

PngHeader ReadPngHeader(const fs::path& png) {
    std::string b = ReadText(png);
    PngHeader header;
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0)
        return header;
    auto be32 = [&](std::size_t at) {
        return static_cast<int>(
            (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
            (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3])));
    };
    header.ok = true;
    header.size = {be32(16), be32(20)};
    return header;
}

struct Rgba {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    const std::uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

Rgba LoadRgba(const fs::path& png) {
    Rgba image;
    int channels = 0;
    stbi_uc* data = stbi_load(png.c_str(), &image.width, &image.height, &channels, 4);
    if (data == nullptr) return {};
    image.pixels.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

TEST(GeneratedSprites, EverySpriteTheGameLoadsHasASource) {
    for (const char* name : kRequired)
        EXPECT_TRUE(fs::exists(kSources / (std::string(name) + ".svg"))) << name;
}

TEST(GeneratedSprites, EverySourceIsRasterisedAtItsDeclaredSize) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(kSources)) {
        if (entry.path().extension() != ".svg") continue;
        ++count;
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        Size declared = DeclaredSize(entry.path());
        ASSERT_TRUE(declared.width > 0 && declared.height > 0) << "no whole-pixel width and height on <svg>";
        EXPECT_LE(std::max(declared.width, declared.height), 512);

        PngHeader png = ReadPngHeader(kBuilt / (name + ".png"));
        ASSERT_TRUE(png.ok) << "missing or not a PNG: " << (kBuilt / (name + ".png"));
        EXPECT_EQ(png.size, declared) << png.size.width << "x" << png.size.height;
    }
    EXPECT_GE(count, static_cast<int>(std::size(kRequired)));
}

TEST(GeneratedSprites, BackgroundsAreTransparentAndTintedPiecesWhite) {
    for (const char* name : kRequired) {
        SCOPED_TRACE(name);
        Rgba image = LoadRgba(kBuilt / (std::string(name) + ".png"));
        ASSERT_GT(image.width, 0);
        bool whiteOnly = std::find_if(std::begin(kWhiteOnly), std::end(kWhiteOnly), [&](const char* n) {
                             return std::string(n) == name;
                         }) != std::end(kWhiteOnly);
        if (std::string(name) == "White") {
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    EXPECT_EQ(image.At(x, y)[3], 255);
        } else {
            // Round, rounded or free shapes: the top-left corner is always background.
            EXPECT_EQ(image.At(0, 0)[3], 0);
        }
        if (whiteOnly) {
            int opaque = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    const std::uint8_t* p = image.At(x, y);
                    if (p[3] < 128) continue;
                    ++opaque;
                    ASSERT_GE(static_cast<int>(std::min({p[0], p[1], p[2]})), 250) << "at " << x << "," << y;
                }
            EXPECT_GT(opaque, 0);
        }
    }
    // The button's face (its centre) is white too; its lip below may be a shade darker.
    Rgba button = LoadRgba(kBuilt / "Button.png");
    ASSERT_GT(button.width, 0);
    const std::uint8_t* centre = button.At(button.width / 2, button.height / 2);
    EXPECT_EQ(std::vector<int>(centre, centre + 4), (std::vector<int>{255, 255, 255, 255}));
}

TEST(GeneratedSprites, VehiclePicturesAreRenderedInColourOnATransparentBackground) {
    // Drawn from the models by the game's renderer: the vehicle fills a good part of the
    // frame, in its own colours, and each picture shows a different vehicle.
    std::vector<std::array<double, 3>> means;
    for (const char* name : {"TaxiPicture", "CraneTruckPicture", "FireTruckPicture", "TowTruckPicture"}) {
        SCOPED_TRACE(name);
        PngHeader png = ReadPngHeader(kBuilt / (std::string(name) + ".png"));
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.size, (Size{512, 256}));
        Rgba image = LoadRgba(kBuilt / (std::string(name) + ".png"));
        ASSERT_EQ(image.width, 512);
        for (auto [x, y] : {std::pair{0, 0}, {511, 0}, {0, 255}, {511, 255}})
            EXPECT_EQ(image.At(x, y)[3], 0) << "corner " << x << "," << y;
        int opaque = 0, coloured = 0, partial = 0;
        std::array<double, 3> sum{0, 0, 0};
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.At(x, y);
                if (p[3] > 0 && p[3] < 255) ++partial;
                if (p[3] < 250) continue;
                ++opaque;
                for (int c = 0; c < 3; ++c)
                    sum[c] += p[c];
                if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 80) ++coloured;
            }
        const double share = double(opaque) / (512.0 * 256.0);
        EXPECT_GT(share, 0.15);
        EXPECT_LT(share, 0.75);
        EXPECT_GT(coloured, opaque / 5) << "the paint shows, not a silhouette";
        EXPECT_GT(partial, 200) << "smooth (anti-aliased) edges";
        means.push_back({sum[0] / opaque, sum[1] / opaque, sum[2] / opaque});
    }
    for (std::size_t a = 0; a < means.size(); ++a)
        for (std::size_t b = a + 1; b < means.size(); ++b) {
            double d = 0;
            for (int c = 0; c < 3; ++c)
                d += std::abs(means[a][c] - means[b][c]);
            EXPECT_GT(d, 6.0) << a << " and " << b << " look the same";
        }
}

} // namespace
