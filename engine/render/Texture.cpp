/*
 * Loads, creates, edits and saves RGBA8 images held in memory. A PNG loaded with OnFirstUse passes
 * a structural check and keeps its file bytes in _encoded; the first access to its pixels goes
 * through DecodePending, which swaps those bytes for _pixels. Code that touches _pixels must
 * therefore deal with _encoded first. SetPixels is the common end of the creation paths: it fixes
 * the size, makes the buffer match it and raises _version.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// PNG stores its chunk lengths with the most significant byte first; assembling them by shifts
// works on any host byte order.
uint32_t ReadBigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool IsPng(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

/// Walks a PNG's chunks without inflating them: IHDR first, every chunk inside the file, at
/// least one IDAT, and IEND reached. Returns "" when sound, else what is wrong.
std::string CheckPngLayout(const std::vector<uint8_t>& bytes) {
    // Starts just past the 8-byte signature, which IsPng must have confirmed. From here on, at
    // never exceeds the file size, so the unsigned subtractions below cannot wrap.
    size_t at = 8;
    bool first = true, sawData = false;
    while (true) {
        // A chunk takes at least 12 bytes: length, type and checksum at 4 bytes each.
        if (bytes.size() - at < 12) return "the file is cut off (no IEND chunk)";
        uint32_t length = ReadBigEndian32(&bytes[at]);
        const uint8_t* type = &bytes[at + 4];
        // Compared by subtraction, since adding a huge length to at could overflow where size_t is
        // 32 bits.
        if (length > bytes.size() - at - 12) return "the file is cut off inside a chunk";
        if (first && std::memcmp(type, "IHDR", 4) != 0) return "the first chunk is not IHDR";
        first = false;
        if (std::memcmp(type, "IDAT", 4) == 0) sawData = true;
        if (std::memcmp(type, "IEND", 4) == 0) return sawData ? "" : "the file has no image data";
        // An IHDR chunk carries 13 bytes of data, so the walk moves from offset 8 to 33.
        at += 12 + size_t(length);
    }
}

} // namespace

// Asks stb for four channels whatever the file holds, copies the result into a vector and frees
// stb's buffer. A null error is allowed; the reason is then dropped.
std::shared_ptr<Texture> Texture::Decode(const void* data, size_t size, const std::string& what,
                                         std::string* error) {
    int w = 0, h = 0, n = 0;
    // Files store the top row first; the texture keeps the bottom row first.
    stbi_set_flip_vertically_on_load_thread(1);
    stbi_uc* px = stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(size), &w, &h, &n, 4);
    // The flag lasts for the whole thread, so it is put back before any return; otherwise later
    // stb loads on this thread would be flipped too.
    stbi_set_flip_vertically_on_load_thread(0);
    if (!px) {
        if (error) *error = what + ": cannot decode the image (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    std::vector<uint8_t> rgba(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    auto t = FromPixels(w, h, std::move(rgba));
    t->_path = what;
    return t;
}

// Reads the whole file before deciding how to treat it. Formats other than PNG go straight to
// Decode, because the layout check understands only PNG chunks.
std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error, TextureDecode when) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = path + ": cannot open the image file";
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + got);
    std::fclose(f);
    if (bytes.empty()) {
        if (error) *error = path + ": the image file is empty";
        return nullptr;
    }
    if (when == TextureDecode::Now || !IsPng(bytes)) return Decode(bytes.data(), bytes.size(), path, error);

    int w = 0, h = 0, n = 0;
    // Reads just the header, so width and height are known while the pixels are still encoded.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n)) {
        if (error) *error = path + ": cannot decode the image (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    if (std::string wrong = CheckPngLayout(bytes); !wrong.empty()) {
        if (error) *error = path + ": cannot decode the image (" + wrong + ")";
        return nullptr;
    }
    auto t = std::shared_ptr<Texture>(new Texture());
    t->_width = w;
    t->_height = h;
    t->_path = path;
    t->_encoded = std::make_unique<std::vector<uint8_t>>(std::move(bytes));
    return t;
}

// Needs _encoded to be set. It is const because reading pixels may trigger it; the members it
// changes are mutable.
void Texture::DecodePending() const {
    // Emptying _encoded first means decoding is tried once: after a failure, later reads get the
    // blank image instead of another attempt.
    std::unique_ptr<std::vector<uint8_t>> bytes = std::move(_encoded);
    std::string error;
    auto decoded = Decode(bytes->data(), bytes->size(), _path, &error);
    // The size was already handed out from the header, so pixels of another size are refused;
    // pixel indexing relies on _width and _height matching the buffer.
    if (decoded && decoded->_width == _width && decoded->_height == _height) {
        _pixels = std::move(decoded->_pixels);
        return;
    }
    Debug::LogError(decoded ? _path + ": the image's size changed since it was loaded" : error);
    _pixels.assign(size_t(_width) * size_t(_height) * 4, 0);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    auto t = std::shared_ptr<Texture>(new Texture());
    t->SetPixels(width, height, std::move(rgba));
    return t;
}

std::shared_ptr<Texture> Texture::Filled(int width, int height, Color c) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
    auto q = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = q(c.r);
        px[i + 1] = q(c.g);
        px[i + 2] = q(c.b);
        px[i + 3] = q(c.a);
    }
    return FromPixels(width, height, std::move(px));
}

// Decodes pending pixels if necessary. With a 2 x 3 image, top is at byte 16 and the stride is -8,
// so rows are written from offsets 16, 8 and 0.
bool Texture::SavePng(const std::string& path, std::string* error) const {
    if (_width <= 0 || _height <= 0) {
        if (error) *error = path + ": nothing to write (empty image)";
        return false;
    }
    if (_encoded) DecodePending();
    // A negative stride walks the bottom-first rows from the top.
    const uint8_t* top = _pixels.data() + size_t(_height - 1) * size_t(_width) * 4;
    if (!stbi_write_png(path.c_str(), _width, _height, 4, top, -_width * 4)) {
        if (error) *error = path + ": cannot write the PNG file";
        return false;
    }
    return true;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = Filled(1, 1, Color::white());
    return white;
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Drops bytes still waiting to be decoded, or the next read would overwrite the new pixels
    // with the file's.
    _encoded.reset();
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    // Brings the buffer to the exact size: surplus bytes are cut off, missing ones become zero.
    // Negative dimensions have become 0 by now, giving an empty buffer.
    rgba.resize(size_t(_width) * size_t(_height) * 4, 0);
    _pixels = std::move(rgba);
    ++_version;
}

Color Texture::GetPixel(int x, int y) const {
    if (_encoded) DecodePending();
    // Must come before the clamps, whose upper bound would be -1 for an empty image.
    if (_width == 0 || _height == 0) return Color::clear();
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const uint8_t* p = &_pixels[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

// Ignores positions outside the image, unlike GetPixel, which clamps. _version stays as it is, so
// call Apply() after a batch of edits to have the GPU copy refreshed.
void Texture::SetPixel(int x, int y, Color c) {
    if (_encoded) DecodePending();
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    auto q = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p[0] = q(c.r);
    p[1] = q(c.g);
    p[2] = q(c.b);
    p[3] = q(c.a);
}

} // namespace engine
