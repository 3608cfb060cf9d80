// Reads glTF 2.0 with tinygltf and converts it into a Model. tinygltf parses the file; this
// file checks everything the engine then relies on (accessor ranges, index ranges, node
// links) so that a bad file is an error message, never a read past a buffer.
//
// Handedness: glTF coordinates (x, y, z) become (−x, y, z), which keeps the model looking the
// same (its right side, glTF's −X, lands on the engine's +X). A rotation R becomes M·R·M with
// M = diag(−1, 1, 1), which for a quaternion is (x, −y, −z, w); matrices get the same
// sandwich (the signs of row 0 and column 0 flip, the corner stays). Triangles are reversed:
// glTF's fronts wind counter-clockwise, the engine's clockwise.
#include "engine/render/Model.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

using Floats = std::vector<float>;

// Takes a pointer to at least three doubles, the form in which tinygltf keeps a node's
// translation, and narrows them to float. The caller checks the array's length first.
Vector3 MirrorPoint(const double* v) {
    return {-float(v[0]), float(v[1]), float(v[2])};
}

// Normalises as well as mirrors, so a quaternion that was rounded when it was written to the file
// still comes out at unit length.
Quaternion MirrorRotation(float x, float y, float z, float w) {
    return Quaternion::Normalize({x, -y, -z, w});
}

// The input is column-major, as glTF stores matrices: element (r, c) is at c * 4 + r. Nodes uses
// this for node matrices and Skins for inverse bind matrices, so both end up in the same mirrored
// space as the vertices.
Matrix4x4 MirrorMatrix(const float* columnMajor) {
    Matrix4x4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            // The sign flips when exactly one of row and column is 0. So m(0, 3), the x
            // translation at index 12, is negated, while m(0, 0) is negated twice and stays as it
            // is.
            float sign = ((r == 0) != (c == 0)) ? -1.f : 1.f;
            m(r, c) = sign * columnMajor[c * 4 + r];
        }
    return m;
}

// Rotation part of a matrix whose columns are orthogonal (scale already divided out).
Quaternion QuaternionFromBasis(Vector3 x, Vector3 y, Vector3 z) {
    // The trace is 4w² − 1, so a positive one means w is large enough to divide by. Otherwise the
    // largest diagonal element picks the component to solve for first, which keeps s well away
    // from zero. The identity has trace 3, s = 4 and w = 1. A half turn about x has the diagonal
    // (1, −1, −1) and trace −1, so the second branch runs with s = 4, x = 1 and w = 0.
    float trace = x.x + y.y + z.z;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    } else if (x.x > y.y && x.x > z.z) {
        float s = std::sqrt(1.f + x.x - y.y - z.z) * 2.f;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        float s = std::sqrt(1.f + y.y - x.x - z.z) * 2.f;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        float s = std::sqrt(1.f + z.z - x.x - y.y) * 2.f;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    // Takes out the rounding left by the division by scale and the square root.
    return Quaternion::Normalize(q);
}

// Converts one parsed file, used once through Run. Each step returns false after storing a message
// with Fail, and later steps rely on ranges that earlier ones checked. Array positions are kept
// the same as in the glTF file, so its index links between textures, meshes, nodes and skins can
// be used on the Model unchanged.
class Converter {
public:
    // Keeps a reference to the parsed model, which must outlive the converter; the name used in
    // messages is held by value.
    Converter(const tinygltf::Model& m, std::string what) : _m(m), _what(std::move(what)) {}

    // The order matters. Meshes looks up materials' textures in model.textures, and Skins checks
    // the vertex joints through model.nodes and model.meshes. The chain stops at the first step
    // that fails, and the half-built model is then dropped rather than returned.
    std::shared_ptr<Model> Run(std::string& error) {
        auto model = std::make_shared<Model>();
        if (!Textures(*model) || !Meshes(*model) || !Nodes(*model) || !Skins(*model) || !Clips(*model)) {
            error = _what + ": " + _error;
            return nullptr;
        }
        return model;
    }

private:
    const tinygltf::Model& _m;
    std::string _what;
    std::string _error;

    // Returns false so that a check can store its message and leave in one statement, or end a
    // chain of conditions, as sameCount does in Meshes.
    bool Fail(std::string message) {
        _error = std::move(message);
        return false;
    }

    // Reads an accessor as floats, `comps` per element (the accessor's type must have that
    // many components). Normalised integers become 0..1 (or −1..1); other integers keep their
    // value (joint indices, vertex indices).
    bool Read(int index, int comps, const std::string& what, Floats& out,
              std::vector<uint32_t>* ints = nullptr) {
        // Also catches −1, which the attribute lookup in Meshes returns for a missing attribute.
        if (index < 0 || size_t(index) >= _m.accessors.size())
            return Fail(what + ": accessor " + std::to_string(index) + " does not exist (the file has " +
                        std::to_string(_m.accessors.size()) + ")");
        const tinygltf::Accessor& a = _m.accessors[size_t(index)];
        std::string name = what + " (accessor " + std::to_string(index) + ")";
        int n = tinygltf::GetNumComponentsInType(uint32_t(a.type));
        int size = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
        // Callers index the result in steps of comps, so an accessor of another shape has to be
        // refused here and not reinterpreted.
        if (n != comps) return Fail(name + ": expected " + std::to_string(comps) + " components an element");
        if (size <= 0) return Fail(name + ": unknown component type " + std::to_string(a.componentType));
        // A sparse accessor replaces some elements from a second list. Reading only its base data
        // would give wrong values without any message.
        if (a.sparse.isSparse) return Fail(name + ": sparse accessors are not supported");
        if (a.bufferView < 0) {
            // All zeros, as glTF defines; the count alone sets the size, so bound it.
            if (a.count > (size_t(1) << 24))
                return Fail(name + ": " + std::to_string(a.count) + " elements without a buffer view");
            // ints gets the same length as out in both paths, so callers can use one index for the
            // two arrays.
            out.assign(a.count * size_t(comps), 0.f);
            if (ints) ints->assign(out.size(), 0);
            return true;
        }
        if (size_t(a.bufferView) >= _m.bufferViews.size())
            return Fail(name + ": buffer view " + std::to_string(a.bufferView) + " does not exist");
        const tinygltf::BufferView& v = _m.bufferViews[size_t(a.bufferView)];
        if (v.buffer < 0 || size_t(v.buffer) >= _m.buffers.size())
            return Fail(name + ": buffer " + std::to_string(v.buffer) + " does not exist");
        const std::vector<unsigned char>& buffer = _m.buffers[size_t(v.buffer)].data;
        // Bytes in one element without padding: three floats make 12. With a stride of 16, three
        // such elements need 0 + 16 × 2 + 12 = 44 bytes of the view, because the last one needs no
        // padding after it. The fit check below counts this way.
        size_t elem = size_t(size) * size_t(comps);
        // A byteStride of 0 means that the elements are packed end to end.
        size_t stride = v.byteStride ? v.byteStride : elem;
        // The offset is compared first so that the subtraction cannot wrap round; adding offset
        // and length instead could overflow and pass.
        if (v.byteOffset > buffer.size() || v.byteLength > buffer.size() - v.byteOffset)
            return Fail(name + ": buffer view " + std::to_string(a.bufferView) + " ends at byte " +
                        std::to_string(v.byteOffset + v.byteLength) + ", past the end of its buffer (" +
                        std::to_string(buffer.size()) + " bytes)");
        // Each element takes at least a byte, so a count past the view's length cannot fit
        // (checked first: the products below would overflow for absurd counts or strides).
        if (a.count > v.byteLength || stride > v.byteLength + elem || a.byteOffset > v.byteLength ||
            (a.count > 0 && a.byteOffset + stride * (a.count - 1) + elem > v.byteLength))
            return Fail(name + ": " + std::to_string(a.count) + " elements do not fit in buffer view " +
                        std::to_string(a.bufferView) + " (" + std::to_string(v.byteLength) + " bytes)");
        // Sized only after the count has been bounded by the view's length, so a bad count cannot
        // ask for a huge allocation.
        out.assign(a.count * size_t(comps), 0.f);
        if (ints) ints->assign(out.size(), 0);
        // The accessor's offset counts from the start of its view, and the view's from the start
        // of the buffer.
        const unsigned char* base = buffer.data() + v.byteOffset + a.byteOffset;
        for (size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < comps; ++c) {
                const unsigned char* p = base + i * stride + size_t(c * size);
                float value = 0;
                switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied byte by byte because the file's offsets and stride need not place p
                    // on a float boundary; the wider integer types below do the same.
                    std::memcpy(&value, p, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    value = a.normalized ? *p / 255.f : *p;
                    break;
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    auto s = int8_t(*p);
                    // Signed bytes reach −128, and −128 / 127 is about −1.008, so the lower end is
                    // clamped to −1. Signed shorts have the same extra value.
                    value = a.normalized ? std::max(s / 127.f, -1.f) : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, p, 2);
                    value = a.normalized ? s / 65535.f : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t s;
                    std::memcpy(&s, p, 2);
                    value = a.normalized ? std::max(s / 32767.f, -1.f) : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t s;
                    std::memcpy(&s, p, 4);
                    // A float holds whole numbers exactly only up to 2^24, so 16777217 would
                    // become 16777216. Callers that need the exact number pass ints.
                    value = float(s);
                    // Only this type fills ints; for the others it keeps its zeros and the caller
                    // takes the values from out, as ReadIndices does.
                    if (ints) (*ints)[i * size_t(comps) + size_t(c)] = s;
                    break;
                }
                // Reached by types whose size tinygltf knows but which have no case here, such as
                // double.
                default:
                    return Fail(name + ": unsupported component type " + std::to_string(a.componentType));
                }
                out[i * size_t(comps) + size_t(c)] = value;
            }
        return true;
    }

    // 32-bit indices are kept exact: as floats they would lose precision past 2^24.
    bool ReadIndices(int index, const std::string& what, size_t vertexCount, std::vector<uint32_t>& out) {
        if (index < 0 || size_t(index) >= _m.accessors.size())
            return Fail(what + ": accessor " + std::to_string(index) + " does not exist");
        const tinygltf::Accessor& a = _m.accessors[size_t(index)];
        // Read alone would accept floats and signed integers too, and a negative value has no
        // meaning as an unsigned index.
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
            return Fail(what + ": indices must be unsigned integers");
        Floats f;
        if (!Read(index, 1, what, f, &out)) return false;
        // Read filled out directly for 32-bit indices. The narrower types left zeros there, so
        // their values are taken from the floats, which hold whole numbers up to 65535 exactly.
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            for (size_t i = 0; i < f.size(); ++i)
                out[i] = uint32_t(f[i]);
        // Later code may index the vertex arrays with these numbers unchecked. With no vertices at
        // all, even index 0 is refused.
        for (uint32_t i : out)
            if (i >= vertexCount)
                return Fail(what + ": index " + std::to_string(i) + " is out of range (" +
                            std::to_string(vertexCount) + " vertices)");
        return true;
    }

    // Adds exactly one entry for each glTF texture, since ReadMaterial uses the file's texture
    // index directly on model.textures. Two textures that share an image each get their own
    // converted pixels.
    bool Textures(Model& model) {
        for (size_t t = 0; t < _m.textures.size(); ++t) {
            int source = _m.textures[t].source;
            if (source < 0 || size_t(source) >= _m.images.size()) {
                model.textures.push_back(Texture::White());
                continue;
            }
            const tinygltf::Image& img = _m.images[size_t(source)];
            if (img.width <= 0 || img.height <= 0 || img.image.empty())
                return Fail("image " + std::to_string(source) + " could not be decoded");
            // tinygltf gives the top row first; textures keep the bottom row first.
            int comps = img.component, bytes = img.bits == 16 ? 2 : 1;
            size_t w = size_t(img.width), h = size_t(img.height);
            // The loops below read w × h pixels without further checks, so the decoded data must
            // really hold that many.
            if (img.image.size() < w * h * size_t(comps * bytes))
                return Fail("image " + std::to_string(source) + " holds fewer pixels than its size");
            // Starts at 255 so that a channel skipped below, the alpha of an image without one,
            // ends up opaque.
            std::vector<uint8_t> rgba(w * h * 4, 255);
            for (size_t y = 0; y < h; ++y)
                for (size_t x = 0; x < w; ++x)
                    for (int c = 0; c < 4; ++c) {
                        // For a one-channel image c = 0, 1 and 2 all read channel 0, and c = 3
                        // gives −1. For RGB, c = 3 also gives −1; RGBA reads each channel as it
                        // is.
                        int from = c < comps ? c : (c == 3 ? -1 : comps - 1); // grey fills r, g, b
                        if (from < 0) continue;
                        // For 16-bit channels the added bytes − 1 picks the second byte of the
                        // pair, the high one on a little-endian machine, which reduces the value
                        // to 8 bits. Pixel x = 2 of row 0 with four channels, c = 1, reads byte (2
                        // × 4 + 1) × 2 + 1 = 19.
                        size_t src =
                            ((y * w + x) * size_t(comps) + size_t(from)) * size_t(bytes) + size_t(bytes - 1);
                        // Turns the rows over: in an image four rows high, source row 0 is written
                        // to row 3. Meshes flips the texture coordinates to match, so the two must
                        // change together.
                        rgba[((h - 1 - y) * w + x) * 4 + size_t(c)] = img.image[src];
                    }
            model.textures.push_back(Texture::FromPixels(img.width, img.height, std::move(rgba)));
        }
        return true;
    }

    // Fills out from a glTF material and leaves its defaults wherever the file says nothing. It
    // needs model.textures complete, which is why Run calls Textures before Meshes.
    bool ReadMaterial(int index, Material& out, std::string& name, const Model& model) {
        if (index < 0) return true; // glTF's default material: white, rough
        if (size_t(index) >= _m.materials.size())
            return Fail("material " + std::to_string(index) + " does not exist");
        const tinygltf::Material& m = _m.materials[size_t(index)];
        name = m.name;
        const auto& pbr = m.pbrMetallicRoughness;
        // tinygltf keeps factors in vectors of any length, so the size is checked before the
        // elements are read.
        if (pbr.baseColorFactor.size() == 4)
            out.color = Color(float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                              float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3]));
        if (pbr.baseColorTexture.index >= 0) {
            if (size_t(pbr.baseColorTexture.index) >= model.textures.size())
                return Fail("material \"" + m.name + "\": texture " +
                            std::to_string(pbr.baseColorTexture.index) + " does not exist");
            out.mainTexture = model.textures[size_t(pbr.baseColorTexture.index)];
        }
        // The base factor stays within 0..1 in glTF; the extension scales it past that for bright
        // emitters. A factor of 0.5 with strength 4 gives an emission of 2, and nothing here
        // clamps it.
        float strength = 1.f;
        if (auto it = m.extensions.find("KHR_materials_emissive_strength"); it != m.extensions.end())
            if (it->second.Has("emissiveStrength"))
                strength = float(it->second.Get("emissiveStrength").GetNumberAsDouble());
        if (m.emissiveFactor.size() == 3)
            out.emission = Color(float(m.emissiveFactor[0]) * strength, float(m.emissiveFactor[1]) * strength,
                                 float(m.emissiveFactor[2]) * strength);
        // Roughness is the opposite of smoothness: 0.3 becomes 0.7, and glTF's default roughness
        // of 1 becomes 0. The clamp covers files with values outside 0..1.
        out.smoothness = std::clamp(1.f - float(pbr.roughnessFactor), 0.f, 1.f);
        // Only BLEND turns on transparency; a MASK material is drawn as opaque, and its cutoff is
        // not read.
        out.renderMode = m.alphaMode == "BLEND" ? RenderMode::Transparent : RenderMode::Opaque;
        out.doubleSided = m.doubleSided;
        // The extension has no settings to read, so its presence alone decides.
        out.unlit = m.extensions.count("KHR_materials_unlit") > 0;
        return true;
    }

    // Builds one list of primitives per glTF mesh. Each primitive gets its own Mesh and a material
    // of its own, read afresh even when several primitives name the same one.
    bool Meshes(Model& model) {
        for (size_t mi = 0; mi < _m.meshes.size(); ++mi) {
            const tinygltf::Mesh& gm = _m.meshes[mi];
            std::vector<ModelPrimitive> prims;
            for (size_t pi = 0; pi < gm.primitives.size(); ++pi) {
                const tinygltf::Primitive& gp = gm.primitives[pi];
                std::string what = "mesh \"" + gm.name + "\" primitive " + std::to_string(pi);
                // tinygltf's Primitive starts with mode −1, meaning not set, and glTF's default is
                // triangles.
                if (gp.mode != TINYGLTF_MODE_TRIANGLES && gp.mode != -1)
                    return Fail(what + ": only triangle lists are supported (mode " +
                                std::to_string(gp.mode) + ")");
                // Gives −1 for an attribute that is not there. Optional ones are tested against
                // that first; Read refuses it as an accessor that does not exist.
                auto attr = [&](const char* key) {
                    auto it = gp.attributes.find(key);
                    return it == gp.attributes.end() ? -1 : it->second;
                };
                if (attr("POSITION") < 0) return Fail(what + ": no POSITION attribute");
                ModelPrimitive prim;
                prim.mesh = std::make_shared<Mesh>();
                Mesh& mesh = *prim.mesh;
                mesh.name = gm.name;
                // One scratch buffer serves the attributes in turn. Read replaces its contents, so
                // each must be copied into the mesh before the next is read.
                Floats f;
                if (!Read(attr("POSITION"), 3, what + " POSITION", f)) return false;
                // The vertex count comes from the positions; every other attribute must match it,
                // because the loops below index them all up to n.
                size_t n = f.size() / 3;
                mesh.vertices.reserve(n);
                for (size_t i = 0; i < n; ++i)
                    mesh.vertices.push_back({-f[i * 3], f[i * 3 + 1], f[i * 3 + 2]});
                auto sameCount = [&](const char* key, size_t count) {
                    return count == n || Fail(what + " " + key + ": " + std::to_string(count) +
                                              " elements for " + std::to_string(n) + " vertices");
                };
                if (attr("NORMAL") >= 0) {
                    if (!Read(attr("NORMAL"), 3, what + " NORMAL", f) || !sameCount("NORMAL", f.size() / 3))
                        return false;
                    mesh.normals.reserve(n);
                    // Normals get the same mirror in x as the positions, or the lighting would
                    // come from the wrong side.
                    for (size_t i = 0; i < n; ++i)
                        mesh.normals.push_back({-f[i * 3], f[i * 3 + 1], f[i * 3 + 2]});
                }
                if (attr("TEXCOORD_0") >= 0) {
                    if (!Read(attr("TEXCOORD_0"), 2, what + " TEXCOORD_0", f) ||
                        !sameCount("TEXCOORD_0", f.size() / 2))
                        return false;
                    mesh.uv.reserve(n);
                    // glTF puts v = 0 at the top of the image and the engine at the bottom, so 0
                    // becomes 1. This pairs with the row flip in Textures.
                    for (size_t i = 0; i < n; ++i)
                        mesh.uv.push_back({f[i * 2], 1.f - f[i * 2 + 1]}); // image rows run the other way
                }
                if (int c = attr("COLOR_0"); c >= 0) {
                    // The type is looked up before Read checks the index, so the range is tested
                    // here. A bad index falls back to 4 and lets Read report the missing accessor.
                    int comps = size_t(c) < _m.accessors.size()
                                    ? tinygltf::GetNumComponentsInType(uint32_t(_m.accessors[size_t(c)].type))
                                    : 4;
                    if (!Read(c, comps == 3 ? 3 : 4, what + " COLOR_0", f) ||
                        !sameCount("COLOR_0", f.size() / size_t(comps == 3 ? 3 : 4)))
                        return false;
                    // glTF allows RGB or RGBA here; with RGB the alpha is filled in as 1.
                    size_t k = comps == 3 ? 3 : 4;
                    mesh.colors.reserve(n);
                    for (size_t i = 0; i < n; ++i)
                        mesh.colors.push_back(
                            {f[i * k], f[i * k + 1], f[i * k + 2], k == 4 ? f[i * k + 3] : 1.f});
                }
                // Joints and weights mean nothing without each other, so the test is "either" and
                // the reads demand both: the missing one reaches Read as −1 and fails.
                if (attr("JOINTS_0") >= 0 || attr("WEIGHTS_0") >= 0) {
                    Floats w;
                    if (!Read(attr("JOINTS_0"), 4, what + " JOINTS_0", f) ||
                        !sameCount("JOINTS_0", f.size() / 4) ||
                        !Read(attr("WEIGHTS_0"), 4, what + " WEIGHTS_0", w) ||
                        !sameCount("WEIGHTS_0", w.size() / 4))
                        return false;
                    for (size_t i = 0; i < n; ++i) {
                        // Joints and weights are stored twice: as whole numbers in the primitive,
                        // which Skins later checks against the skin's size, and as floats in the
                        // mesh. Both copies must keep the same order. They refer to positions in
                        // the skin's joint list, not to nodes.
                        prim.joints.push_back({uint16_t(f[i * 4]), uint16_t(f[i * 4 + 1]),
                                               uint16_t(f[i * 4 + 2]), uint16_t(f[i * 4 + 3])});
                        prim.weights.push_back({w[i * 4], w[i * 4 + 1], w[i * 4 + 2], w[i * 4 + 3]});
                        mesh.boneIndices.push_back({f[i * 4], f[i * 4 + 1], f[i * 4 + 2], f[i * 4 + 3]});
                        mesh.boneWeights.push_back({w[i * 4], w[i * 4 + 1], w[i * 4 + 2], w[i * 4 + 3]});
                    }
                }
                if (gp.indices >= 0) {
                    if (!ReadIndices(gp.indices, what + " indices", n, mesh.triangles)) return false;
                } else {
                    // Without indices each three vertices in a row form a triangle, so the list is
                    // simply 0, 1, 2 and so on. The reversal below can then treat both kinds
                    // alike.
                    for (uint32_t i = 0; i < uint32_t(n); ++i)
                        mesh.triangles.push_back(i);
                }
                if (mesh.triangles.size() % 3 != 0)
                    return Fail(what + ": " + std::to_string(mesh.triangles.size()) +
                                " indices is not a whole number of triangles");
                // glTF's fronts are counter-clockwise, the engine's clockwise; the mirror keeps
                // the shape as it looks, so the order of each triangle turns round.
                for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
                    std::swap(mesh.triangles[t + 1], mesh.triangles[t + 2]);
                // Done after the triangles have been turned round, so that the normals are worked
                // out from the engine's winding and not glTF's.
                if (mesh.normals.empty()) mesh.RecalculateNormals();
                // Comes after the mesh's arrays have received their last change in this function.
                mesh.UploadChanges();
                if (!ReadMaterial(gp.material, prim.material, prim.materialName, model)) return false;
                // Vertex colours multiply the base colour; a white material would hide nothing.
                prims.push_back(std::move(prim));
            }
            // Added even when the mesh has no primitives, so that a node's mesh number stays a
            // valid position in model.meshes.
            model.meshes.push_back(std::move(prims));
        }
        return true;
    }

    // Works in passes: first each node's own data and its child list, then the parent links, then
    // a test for loops, and last the roots. The loop test needs every parent link in place, and
    // the root checks need them too.
    bool Nodes(Model& model) {
        // All nodes exist before any link is read, since a child may come later in the file than
        // its parent.
        model.nodes.resize(_m.nodes.size());
        for (size_t i = 0; i < _m.nodes.size(); ++i) {
            const tinygltf::Node& g = _m.nodes[i];
            ModelNode& n = model.nodes[i];
            n.name = g.name.empty() ? "Node" + std::to_string(i) : g.name;
            // Compared as signed numbers so that −1, no mesh, passes; the skin check works the
            // same way.
            if (g.mesh >= int(_m.meshes.size()))
                return Fail("node \"" + n.name + "\": mesh " + std::to_string(g.mesh) + " does not exist");
            if (g.skin >= int(_m.skins.size()))
                return Fail("node \"" + n.name + "\": skin " + std::to_string(g.skin) + " does not exist");
            n.mesh = g.mesh;
            n.skin = g.skin;
            // An optional custom property of the node, accepted as a boolean or as a number where
            // 0 means no. Anything else leaves the default.
            if (g.extras.IsObject() && g.extras.Has("castShadows")) {
                const tinygltf::Value& v = g.extras.Get("castShadows");
                if (v.IsBool())
                    n.castsShadows = v.Get<bool>();
                else if (v.IsNumber())
                    n.castsShadows = v.GetNumberAsDouble() != 0.0;
            }
            // A glTF node has either a matrix or separate translation, rotation and scale.
            // tinygltf leaves the vectors empty for what the file omits, so their sizes tell which
            // is present.
            if (g.matrix.size() == 16) {
                float cm[16];
                for (int k = 0; k < 16; ++k)
                    cm[k] = float(g.matrix[size_t(k)]);
                // Mirrored before it is taken apart, so the position, rotation and scale below
                // need no further change of sign.
                Matrix4x4 m = MirrorMatrix(cm);
                Vector3 x(m(0, 0), m(1, 0), m(2, 0)), y(m(0, 1), m(1, 1), m(2, 1)),
                    z(m(0, 2), m(1, 2), m(2, 2));
                n.position = {m(0, 3), m(1, 3), m(2, 3)};
                // The columns are the images of the axes, so their lengths are the scale: a column
                // (0, 2, 0) gives 2. This takes the columns to be at right angles, as shear cannot
                // be expressed in these three values.
                n.scale = {x.magnitude(), y.magnitude(), z.magnitude()};
                // A zero scale leaves no direction to recover, and dividing by it would give NaN;
                // the rotation then keeps its default.
                if (n.scale.x > 0 && n.scale.y > 0 && n.scale.z > 0)
                    n.rotation = QuaternionFromBasis(x / n.scale.x, y / n.scale.y, z / n.scale.z);
            } else {
                if (g.translation.size() == 3) n.position = MirrorPoint(g.translation.data());
                if (g.rotation.size() == 4)
                    n.rotation = MirrorRotation(float(g.rotation[0]), float(g.rotation[1]),
                                                float(g.rotation[2]), float(g.rotation[3]));
                // The scale needs no mirroring: a diagonal matrix is unchanged when both its row 0
                // and its column 0 change sign.
                if (g.scale.size() == 3) n.scale = {float(g.scale[0]), float(g.scale[1]), float(g.scale[2])};
            }
            for (int c : g.children) {
                if (c < 0 || size_t(c) >= _m.nodes.size())
                    return Fail("node \"" + n.name + "\": child " + std::to_string(c) + " does not exist");
                n.children.push_back(c);
            }
        }
        for (size_t i = 0; i < model.nodes.size(); ++i)
            for (int c : model.nodes[i].children) {
                ModelNode& child = model.nodes[size_t(c)];
                // A parent that is already set means that two nodes list this child, or that one
                // lists it twice. A node listing itself is refused here as well.
                if (child.parent >= 0 || size_t(c) == i)
                    return Fail("node \"" + child.name + "\" has more than one parent");
                child.parent = int(i);
            }
        // A parent chain that loops has no root; walking it would never end.
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            // With N nodes a chain without a loop has fewer than N links, so taking more than N
            // steps proves a loop. Two nodes that are each other's parent reach step 3 > 2 and
            // fail.
            size_t steps = 0;
            for (int p = model.nodes[i].parent; p >= 0; p = model.nodes[size_t(p)].parent)
                if (++steps > model.nodes.size())
                    return Fail("node \"" + model.nodes[i].name + "\" is its own ancestor");
        }
        if (!_m.scenes.empty()) {
            // Only one scene is loaded: the file's default, or the first when the default is
            // missing or out of range.
            int s = _m.defaultScene >= 0 && size_t(_m.defaultScene) < _m.scenes.size() ? _m.defaultScene : 0;
            for (int r : _m.scenes[size_t(s)].nodes) {
                // A scene may list only nodes without a parent; otherwise a node could be reached
                // both as a root and as somebody's child.
                if (r < 0 || size_t(r) >= model.nodes.size() || model.nodes[size_t(r)].parent >= 0)
                    return Fail("scene " + std::to_string(s) + ": node " + std::to_string(r) +
                                " is not a root node of the file");
                model.roots.push_back(r);
            }
        } else {
            // A file without scenes still shows everything: each node without a parent becomes a
            // root.
            for (size_t i = 0; i < model.nodes.size(); ++i)
                if (model.nodes[i].parent < 0) model.roots.push_back(int(i));
        }
        return true;
    }

    bool Skins(Model& model) {
        for (const tinygltf::Skin& g : _m.skins) {
            ModelSkin skin;
            skin.name = g.name;
            // The order must be kept: a vertex's joint number k means the k-th entry of this list,
            // and inverseBind is matched to it by position.
            for (int j : g.joints) {
                if (j < 0 || size_t(j) >= _m.nodes.size())
                    return Fail("skin \"" + g.name + "\": joint node " + std::to_string(j) +
                                " does not exist");
                skin.joints.push_back(j);
            }
            if (g.inverseBindMatrices >= 0) {
                Floats f;
                if (!Read(g.inverseBindMatrices, 16, "skin \"" + g.name + "\" inverse bind matrices", f))
                    return false;
                // Spare matrices are allowed and ignored; too few would leave joints without one.
                if (f.size() / 16 < skin.joints.size())
                    return Fail("skin \"" + g.name + "\": " + std::to_string(f.size() / 16) +
                                " inverse bind matrices for " + std::to_string(skin.joints.size()) +
                                " joints");
                // These matrices act on mirrored vertices, so they need the same mirror as the
                // nodes.
                for (size_t k = 0; k < skin.joints.size(); ++k)
                    skin.inverseBind.push_back(MirrorMatrix(&f[k * 16]));
            } else {
                // glTF defines missing inverse bind matrices as identities, meaning that the mesh
                // is already in joint space.
                skin.inverseBind.assign(skin.joints.size(), Matrix4x4::identity());
            }
            model.skins.push_back(std::move(skin));
        }
        // Joint indices in the vertices must name joints of the skin of the node drawing them.
        for (const ModelNode& n : model.nodes) {
            if (n.mesh < 0) continue;
            // The limit depends on the node, not on the mesh, so a mesh drawn by two nodes is
            // checked against each one's skin. A node may draw such a mesh without a skin; joints
            // is then 0 and the test lets it pass.
            size_t joints = n.skin >= 0 ? model.skins[size_t(n.skin)].joints.size() : 0;
            for (const ModelPrimitive& p : model.meshes[size_t(n.mesh)])
                for (const auto& j : p.joints)
                    for (uint16_t k : j)
                        if (k >= joints && joints > 0)
                            return Fail("node \"" + n.name + "\": vertex joint " + std::to_string(k) +
                                        " is out of range (the skin has " + std::to_string(joints) +
                                        " joints)");
        }
        return true;
    }

    // Turns each animation into a clip whose channels hold flat arrays of key times and values.
    // The checks here let a player find the values of key k at k × perKey without looking at the
    // range again.
    bool Clips(Model& model) {
        for (const tinygltf::Animation& g : _m.animations) {
            AnimationClip clip;
            clip.name = g.name;
            for (size_t ci = 0; ci < g.channels.size(); ++ci) {
                const tinygltf::AnimationChannel& gc = g.channels[ci];
                std::string what = "clip \"" + g.name + "\" channel " + std::to_string(ci);
                if (gc.target_path == "weights") continue; // morph targets are not supported; skip
                AnimationChannel ch;
                if (gc.target_path == "translation")
                    ch.path = ChannelPath::Translation;
                else if (gc.target_path == "rotation")
                    ch.path = ChannelPath::Rotation;
                else if (gc.target_path == "scale")
                    ch.path = ChannelPath::Scale;
                else
                    return Fail(what + ": unknown target path \"" + gc.target_path + "\"");
                if (gc.target_node < 0 || size_t(gc.target_node) >= _m.nodes.size())
                    return Fail(what + ": node " + std::to_string(gc.target_node) + " does not exist");
                if (gc.sampler < 0 || size_t(gc.sampler) >= g.samplers.size())
                    return Fail(what + ": sampler " + std::to_string(gc.sampler) + " does not exist");
                ch.node = gc.target_node;
                const tinygltf::AnimationSampler& s = g.samplers[size_t(gc.sampler)];
                // An interpolation name that is not recognised is treated as linear, which is also
                // glTF's default.
                ch.interpolation = s.interpolation == "STEP"          ? Interpolation::Step
                                   : s.interpolation == "CUBICSPLINE" ? Interpolation::CubicSpline
                                                                      : Interpolation::Linear;
                if (!Read(s.input, 1, what + " times", ch.times)) return false;
                int comps = ch.path == ChannelPath::Rotation ? 4 : 3;
                if (!Read(s.output, comps, what + " values", ch.values)) return false;
                // Cubic splines store three items for each key: an incoming tangent, the value and
                // an outgoing tangent. A rotation then takes 4 × 3 = 12 floats a key, so two keys
                // need exactly 24.
                size_t perKey = size_t(comps) * (ch.interpolation == Interpolation::CubicSpline ? 3 : 1);
                if (ch.times.empty() || ch.values.size() != ch.times.size() * perKey)
                    return Fail(what + ": " + std::to_string(ch.times.size()) + " key times for " +
                                std::to_string(ch.values.size() / size_t(comps)) + " values");
                // Equal times would give a zero-length step to divide by when interpolating. The
                // test is written as a negated "greater than" so that NaN, for which every
                // comparison is false, is refused too.
                for (size_t k = 1; k < ch.times.size(); ++k)
                    if (!(ch.times[k] > ch.times[k - 1])) return Fail(what + ": key times do not increase");
                // Steps through items and not keys, so the tangents of a cubic spline are mirrored
                // along with the values. The signs match MirrorPoint and MirrorRotation; scale
                // stays unchanged.
                for (size_t k = 0; k < ch.values.size(); k += size_t(comps)) {
                    if (ch.path == ChannelPath::Translation) ch.values[k] = -ch.values[k];
                    if (ch.path == ChannelPath::Rotation) {
                        ch.values[k + 1] = -ch.values[k + 1];
                        ch.values[k + 2] = -ch.values[k + 2];
                    }
                }
                // The times increase, so the last is the channel's largest; the clip lasts as long
                // as its longest channel.
                clip.length = std::max(clip.length, ch.times.back());
                clip.channels.push_back(std::move(ch));
            }
            model.clips.push_back(std::move(clip));
        }
        return true;
    }
};

// The common end of both loaders: takes tinygltf's outcome, converts the model if parsing worked,
// and gives the caller one tidy message. A null result means failure.
std::shared_ptr<Model> Finish(bool ok, tinygltf::Model& gm, const std::string& err, const std::string& what,
                              std::string* error) {
    std::string message;
    std::shared_ptr<Model> model;
    if (!ok) {
        message = what + ": " + (err.empty() ? "not a glTF file" : err);
    } else {
        try {
            // On failure Run sets the message and returns null; on success the message stays
            // empty.
            model = Converter(gm, what).Run(message);
        } catch (const std::exception& e) { // out of memory on absurd sizes
            model = nullptr;
            message = what + ": " + e.what();
        }
    }
    // Parser messages may end in line breaks, which would spoil a one-line error.
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    // Written on success as well, as an empty string, so an old message in the caller's variable
    // does not linger.
    if (error) *error = message;
    return model;
}

} // namespace

std::shared_ptr<Model> Model::LoadBinary(const void* data, size_t size, const std::string& what,
                                         std::string* error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gm;
    std::string err, warn;
    bool ok = false;
    // A binary glTF file opens with a 12-byte header: the magic word, the version and the total
    // length. The size is tested first so that neither this comparison nor the read of the length
    // at byte 8 goes past the data.
    if (size < 12 || std::memcmp(data, "glTF", 4) != 0) {
        err = "not a binary glTF file (it does not start with \"glTF\")";
    } else if (size > 0xffffffffu) {
        // tinygltf takes the length as an unsigned int, so a larger size would be cut down by the
        // cast below.
        err = "the file is too large";
    } else {
        try {
            // The base folder is empty, since data in memory has no place on disk from which to
            // find neighbouring files.
            ok = loader.LoadBinaryFromMemory(&gm, &err, &warn, static_cast<const unsigned char*>(data),
                                             unsigned(size), "");
        } catch (const std::exception& e) {
            ok = false;
            err = e.what();
        }
        if (ok) {
            // The header's length must match what was read: a cut file can still parse when
            // the cut falls in the binary chunk.
            uint32_t declared;
            // Bytes 8 to 11 hold the length of the whole file. Any difference is an error, so
            // extra bytes after the end are refused as well as missing ones.
            std::memcpy(&declared, static_cast<const char*>(data) + 8, 4);
            if (declared != size) {
                ok = false;
                err = "the file is " + std::to_string(size) + " bytes but its header says " +
                      std::to_string(declared) + " (truncated?)";
            }
        }
    }
    auto model = Finish(ok, gm, err, what, error);
    if (model) model->name = what;
    return model;
}

std::shared_ptr<Model> Model::Load(const std::string& file, std::string* error) {
    // One read of the whole file (a stream iterator would copy it a byte at a time). The size
    // comes from the file system, which also turns away what is not a regular file (a folder
    // opens as a stream but has no bytes to read).
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file + ": cannot open the file";
        return nullptr;
    }
    std::error_code ec;
    // The overloads with an error code report trouble through ec and do not throw, which keeps
    // this function's failures in the error string.
    const bool regular = std::filesystem::is_regular_file(file, ec);
    const uintmax_t length = regular ? std::filesystem::file_size(file, ec) : 0;
    if (!regular || ec) {
        if (error) *error = file + ": cannot read the file" + (ec ? " (" + ec.message() + ")" : "");
        return nullptr;
    }
    std::vector<char> bytes;
    // A huge length can make resize throw, for want of memory or for passing the vector's limit;
    // both become an ordinary error message.
    try {
        bytes.resize(size_t(length));
    } catch (const std::exception&) {
        if (error) *error = file + ": cannot read the file (" + std::to_string(length) + " bytes)";
        return nullptr;
    }
    // Fails if fewer bytes arrive than the file system promised, for example when the file shrinks
    // in between. An empty file passes here and is turned down by the parser or by the size test
    // in LoadBinary.
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) {
        if (error) *error = file + ": cannot read the file";
        return nullptr;
    }
    // The ending chooses the parser, and the comparison is case-sensitive. Everything else goes to
    // LoadBinary, which checks the magic word itself.
    if (file.ends_with(".gltf")) {
        tinygltf::TinyGLTF loader;
        tinygltf::Model gm;
        std::string err, warn;
        // The folder from which tinygltf resolves buffers and images kept in separate files:
        // "a/b.gltf" gives "a/". With no slash, find_last_of returns npos, adding 1 wraps to 0,
        // and the folder is empty.
        std::string dir = file.substr(0, file.find_last_of('/') + 1);
        bool ok = false;
        try {
            ok = loader.LoadASCIIFromString(&gm, &err, &warn, bytes.data(), unsigned(bytes.size()), dir);
        } catch (const std::exception& e) {
            // ok is still false here, so Finish reports this message and does not convert the
            // partly filled model.
            err = e.what();
        }
        auto model = Finish(ok, gm, err, file, error);
        if (model) model->name = file;
        return model;
    }
    return LoadBinary(bytes.data(), bytes.size(), file, error);
}

} // namespace engine
