// Texture: an RGBA8 image kept on the CPU side (so headless runs, tests and the UI can read
// it), with a GPU copy the render back end makes from it lazily, the first time a draw needs
// it. Rows are stored bottom row first, so pixel (0, 0) is the bottom-left
// corner and texture coordinate (0, 0) addresses it, as sprite rectangles expect.
#pragma once

#include "engine/math/Color.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };
/// When Load turns a file's bytes into pixels: at once, or on the first read of the pixels
/// (runs without a window never upload most textures, so they need only the size).
enum class TextureDecode { Now, OnFirstUse };

class Texture {
public:
    ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Loads a PNG (or any format stb_image reads) as RGBA8. On failure returns nullptr and
    /// sets error to a message naming the file. With OnFirstUse a PNG is only checked (its
    /// header and chunk layout, so a missing, foreign or cut-off file still fails here) and its
    /// pixels are decoded when first read; other formats are decoded at once either way.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr,
                                         TextureDecode when = TextureDecode::Now);
    /// Decodes an image held in memory; `what` names it in the error message.
    static std::shared_ptr<Texture> Decode(const void* data, size_t size, const std::string& what,
                                           std::string* error = nullptr);
    /// Wraps pixels (width × height × 4 bytes, RGBA, bottom row first). Fewer bytes than
    /// needed are padded with transparent black.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
    /// A width × height texture filled with one colour.
    static std::shared_ptr<Texture> Filled(int width, int height, Color color);
    /// Writes the pixels to a PNG file (top row first, as image files store them). False
    /// with error set when the file cannot be written.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    /// A shared 1×1 opaque white texture (untextured draws sample it).
    static const std::shared_ptr<Texture>& White();

    int width() const { return _width; }
    int height() const { return _height; }
    /// The file it came from ("" for textures made in code).
    const std::string& path() const { return _path; }
    const std::vector<uint8_t>& pixels() const {
        if (_encoded) DecodePending();
        return _pixels;
    }
    /// False while the pixels of a texture loaded with OnFirstUse are still undecoded.
    bool decoded() const { return !_encoded; }

    /// Pixel (x, y) from the bottom left, clamped to the edges.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    /// Replaces every pixel (same layout as FromPixels); the size may change.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    /// Marks the CPU pixels as changed so that the GPU copy is refreshed before its next use.
    void Apply() { ++_version; }
    /// Changes with every change of the pixels (back ends compare it with their copy's).
    unsigned int version() const { return _version; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    /// The render back end's copy (render back ends only).
    std::unique_ptr<GpuResource> gpu;

private:
    Texture() = default;
    /// Decodes _encoded into _pixels and drops it (a failure is logged and leaves the image
    /// transparent, at the size the header gave).
    void DecodePending() const;
    int _width = 0, _height = 0;
    mutable std::vector<uint8_t> _pixels;
    /// The file's bytes until the pixels are first needed (OnFirstUse loads only).
    mutable std::unique_ptr<std::vector<uint8_t>> _encoded;
    std::string _path;
    unsigned int _version = 1;
};

} // namespace engine
