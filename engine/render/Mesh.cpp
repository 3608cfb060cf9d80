/*
 * Holds the mesh work done on the CPU: packing colours, bounds, normals, the test for a closed
 * surface, and the built-in shapes. Bounds and the closed flag are caches that const calls refill,
 * keyed on element counts and, for the flag, on _version. Code that moves vertices or rewires
 * triangles without changing the counts must therefore call UploadChanges, or both caches keep
 * their old answers. The shapes are written through Builder, which fixes the winding from the
 * normals, and each is built once and then shared by its callers.
 */
#include "engine/render/Mesh.h"

#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace engine {

// Puts red in the lowest byte and alpha in the highest, so opaque red gives 0xFF0000FF. Channels
// are clamped first, so a bright value cannot spill into its neighbour, and adding 0.5 rounds to
// nearest: 0.5 becomes 128.
uint32_t PackColor(Color c) {
    auto q = [](float v) { return uint32_t(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return q(c.r) | (q(c.g) << 8) | (q(c.b) << 16) | (q(c.a) << 24);
}

void Mesh::ComputeBounds() const {
    if (vertices.empty()) {
        _min = _max = Vector3::zero();
    } else {
        // Starts from a real vertex rather than zero, so a mesh lying away from the origin does
        // not get a box stretched to reach it.
        _min = _max = vertices[0];
        for (const Vector3& v : vertices) {
            _min = Vector3::Min(_min, v);
            _max = Vector3::Max(_max, v);
        }
    }
    _boundsVertexCount = vertices.size();
}

// Cheap check for readers of the bounds: it notices added or removed vertices, but not ones moved
// in place. UploadChanges covers those by recomputing without a check.
void Mesh::EnsureBounds() const {
    if (_boundsVertexCount != vertices.size()) ComputeBounds();
}

namespace {

// Vertex ids joined by exact position (flat-shaded meshes repeat each corner per face).
std::vector<uint32_t> WeldedIds(const std::vector<Vector3>& vertices) {
    // Sorts indices rather than vertices, so equal positions become neighbours while each index
    // still says where to store its id. The id goes up only when the position differs from the
    // previous one; a cube's 24 corners end up with ids 0 to 7.
    std::vector<uint32_t> order(vertices.size());
    std::iota(order.begin(), order.end(), 0u);
    auto less = [&](uint32_t a, uint32_t b) {
        const Vector3 &p = vertices[a], &q = vertices[b];
        if (p.x != q.x) return p.x < q.x;
        if (p.y != q.y) return p.y < q.y;
        return p.z < q.z;
    };
    std::sort(order.begin(), order.end(), less);
    std::vector<uint32_t> id(vertices.size(), 0);
    uint32_t next = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && less(order[i - 1], order[i])) ++next;
        id[order[i]] = next;
    }
    return id;
}

// Finds the representative of x's piece. Each step also points x at its grandparent, which
// shortens the chain for later lookups.
uint32_t FindRoot(std::vector<uint32_t>& parent, uint32_t x) {
    while (parent[x] != x)
        x = parent[x] = parent[parent[x]];
    return x;
}

// True when each connected piece is a sealed surface with its fronts outward. It checks indices,
// then that edges pair up, then each piece's signed volume. Empty lists, incomplete triples and
// out-of-range indices give false before anything is indexed with them.
bool ComputeClosed(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& triangles) {
    if (triangles.empty() || triangles.size() % 3 != 0) return false;
    for (uint32_t i : triangles)
        if (i >= vertices.size()) return false;
    const std::vector<uint32_t> id = WeldedIds(vertices);
    // Directed edges of the triangles that have an area (a collapsed one hides nothing).
    std::vector<uint64_t> edges;
    edges.reserve(triangles.size());
    std::vector<uint32_t> parent(vertices.size());
    std::iota(parent.begin(), parent.end(), 0u);
    for (size_t t = 0; t < triangles.size(); t += 3) {
        uint32_t a = id[triangles[t]], b = id[triangles[t + 1]], c = id[triangles[t + 2]];
        if (a == b || b == c || c == a) continue;
        // Start id in the high half, end id in the low half, so one integer compare orders and
        // matches edges.
        edges.push_back(uint64_t(a) << 32 | b);
        edges.push_back(uint64_t(b) << 32 | c);
        edges.push_back(uint64_t(c) << 32 | a);
        // Joins the three corners into one piece. Pieces connect through shared welded points, so
        // two solids touching at a single corner count as one.
        parent[FindRoot(parent, b)] = FindRoot(parent, a);
        parent[FindRoot(parent, c)] = FindRoot(parent, a);
    }
    if (edges.empty()) return false;
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i < edges.size(); ++i) {
        // Each way once: no edge shared by more than two triangles or run twice the same way.
        if (i + 1 < edges.size() && edges[i + 1] == edges[i]) return false;
        // Swapping the halves turns edge 2→5 into 5→2. The neighbour across a sealed edge must run
        // it that way; if the reverse is absent, the edge is either open or its neighbour is wound
        // the wrong way.
        uint64_t reverse = (edges[i] << 32) | (edges[i] >> 32);
        if (!std::binary_search(edges.begin(), edges.end(), reverse)) return false;
    }
    // Each piece's volume (a sheet folded onto itself has none), positive when the fronts
    // face outward: (b − a) × (c − a) points out of a clockwise front (as RecalculateNormals
    // has it), and the triple products of the triangles sum to six times the volume.
    std::vector<double> volume(vertices.size(), 0.0);
    double extent = 0.0;
    for (const Vector3& v : vertices)
        extent = std::max({extent, double(std::fabs(v.x)), double(std::fabs(v.y)), double(std::fabs(v.z))});
    // Same test as in the edge pass, so the volume covers exactly the triangles whose edges were
    // checked.
    auto collapsed = [&](size_t t) {
        uint32_t a = id[triangles[t]], b = id[triangles[t + 1]], c = id[triangles[t + 2]];
        return a == b || b == c || c == a;
    };
    for (size_t t = 0; t < triangles.size(); t += 3) {
        if (collapsed(t)) continue;
        const Vector3 &a = vertices[triangles[t]], &b = vertices[triangles[t + 1]],
                      &c = vertices[triangles[t + 2]];
        uint32_t root = FindRoot(parent, id[triangles[t]]);
        // The unit cube sums to 6, six times its volume of 1; wound inside out it would give -6
        // and fail below.
        volume[root] += double(Vector3::Dot(a, Vector3::Cross(b, c)));
    }
    // Pieces are measured from the origin, so the sum is exact whatever the offset; a piece
    // counts when its volume is more than rounding at the mesh's scale.
    const double tolerance = 1e-6 * std::max(extent * extent * extent, 1e-9);
    std::vector<bool> seen(vertices.size(), false);
    for (size_t t = 0; t < triangles.size(); t += 3) {
        if (collapsed(t)) continue;
        uint32_t root = FindRoot(parent, id[triangles[t]]);
        if (seen[root]) continue;
        seen[root] = true;
        // One flat or inside-out piece fails the whole mesh. Written as a negated greater-than so
        // that a NaN volume fails too.
        if (!(volume[root] > tolerance)) return false;
    }
    return true;
}

} // namespace

// Retests only when the version or either count has changed since the last answer, because the
// test sorts vertices and edges and is too costly to repeat on each call.
bool Mesh::closed() const {
    if (_closedVersion != _version || _closedVertices != vertices.size() ||
        _closedIndices != triangles.size()) {
        _closed = ComputeClosed(vertices, triangles);
        _closedVersion = _version;
        _closedVertices = vertices.size();
        _closedIndices = triangles.size();
    }
    return _closed;
}

// Call after editing vertices or triangles in place. The new version number is what makes closed()
// test again.
void Mesh::UploadChanges() {
    ComputeBounds();
    ++_version;
}

// Smooths by summing face normals at each vertex index. Vertices that share a position but not an
// index are not merged, so their edges stay hard. Triangles with bad indices are skipped, and a
// vertex used by no triangle starts and stays a zero sum before normalizing.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise winding in a left-handed frame: (b − a) × (c − a) points out of the front.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // large faces weigh more in the average.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
        n = n.normalized();
    ++_version;
}

// ---- primitives ----

namespace {

// Appends to a mesh, keeping vertices, normals and uv the same length. Add returns the new
// vertex's index, which Tri and QuadFace take.
struct Builder {
    Mesh& m;
    uint32_t Add(Vector3 p, Vector3 n, Vector2 t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return uint32_t(m.vertices.size() - 1);
    }
    // Adds a triangle facing along the normals of its vertices, whatever order it is given in.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        // Same front-face rule as RecalculateNormals. If the face points against the summed vertex
        // normals, swapping two corners flips it, so the shape builders need not track winding.
        Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        Vector3 want = m.normals[a] + m.normals[b] + m.normals[c];
        if (Vector3::Dot(n, want) < 0) std::swap(b, c);
        m.triangles.insert(m.triangles.end(), {a, b, c});
    }
    // Corners must go around the quad in order, either way; it is split along a–c.
    void QuadFace(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

std::shared_ptr<Mesh> MakeCube() {
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Four vertices of its own per face, so normals stay flat across the edges: 24 vertices and 12
    // triangles in all.
    for (const Vector3& n : axes) {
        // Two axes spanning the face.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        Vector3 v = Vector3::Cross(n, u);
        Vector3 c = n * 0.5f;
        uint32_t i0 = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        uint32_t i1 = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        uint32_t i2 = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        uint32_t i3 = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.QuadFace(i0, i1, i2, i3);
    }
    return m;
}

// A surface of revolution about Y: profile points (radius, height, normal in the r-y plane).
struct ProfilePoint {
    float r, y;
    Vector2 n;
    float v;
};

// Sweeps the profile round Y in segments + 1 columns. The last column repeats the first one's
// place with u = 1 instead of 0, so the texture does not run backwards across the seam. Vertices
// are stored column by column, one per profile point.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    uint32_t base = uint32_t(b.m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = float(s) / float(segments) * Mathf::PI * 2.0f;
        float cx = std::cos(a), sz = std::sin(a);
        for (const ProfilePoint& p : profile)
            b.Add({p.r * cx, p.y, p.r * sz}, Vector3(p.n.x * cx, p.n.y, p.n.x * sz).normalized(),
                  {float(s) / float(segments), p.v});
    }
    uint32_t rows = uint32_t(profile.size());
    for (int s = 0; s < segments; ++s)
        for (uint32_t k = 0; k + 1 < rows; ++k) {
            // a is point k in this column and c the same point in the next; adding 1 to either
            // moves one step along the profile.
            uint32_t a = base + uint32_t(s) * rows + k, c = base + uint32_t(s + 1) * rows + k;
            // Skip degenerate triangles at the poles.
            if (profile[k].r > 1e-6f || profile[k + 1].r > 1e-6f) {
                // Where the radius is zero, a and c coincide, so only the other triangle of the
                // cell has any area. The small threshold also catches a sine that misses zero by
                // rounding.
                if (profile[k].r > 1e-6f) b.Tri(a, c, a + 1);
                if (profile[k + 1].r > 1e-6f) b.Tri(a + 1, c, c + 1);
            }
        }
}

// A flat disc as a fan around a centre vertex. It has its own rim vertices, so the edge with the
// side stays sharp, and ny (1 or -1) sets which way it faces.
void Cap(Builder& b, float y, float r, int segments, float ny) {
    Vector3 n(0, ny, 0);
    uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = uint32_t(b.m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = float(s) / float(segments) * Mathf::PI * 2.0f;
        b.Add({r * std::cos(a), y, r * std::sin(a)}, n,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s)
        b.Tri(centre, first + uint32_t(s), first + uint32_t(s) + 1);
}

std::shared_ptr<Mesh> MakeSphere() {
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    std::vector<ProfilePoint> prof;
    const int rings = 10;
    for (int i = 0; i <= rings; ++i) {
        float t = float(i) / float(rings) * Mathf::PI; // 0 at the bottom pole
        // Radius 0.5 about the origin: t = 0 gives the bottom pole (0, -0.5) with a normal
        // straight down, and halfway gives (0.5, 0).
        float r = std::sin(t) * 0.5f, y = -std::cos(t) * 0.5f;
        prof.push_back({r, y, {std::sin(t), -std::cos(t)}, float(i) / float(rings)});
    }
    Revolve(b, prof, 16);
    return m;
}

std::shared_ptr<Mesh> MakeCylinder() {
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    // Two profile points make the side: radius 0.5, from y = -1 to 1. The caps are separate.
    Revolve(b, {{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}}, 24);
    Cap(b, 1.0f, 0.5f, 24, 1.0f);
    Cap(b, -1.0f, 0.5f, 24, -1.0f);
    return m;
}

std::shared_ptr<Mesh> MakeCapsule() {
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    std::vector<ProfilePoint> prof;
    const int half = 8;
    for (int i = 0; i <= half; ++i) { // bottom hemisphere, pole first
        float t = float(i) / float(half) * Mathf::PI * 0.5f;
        prof.push_back({std::sin(t) * 0.5f,
                        -0.5f - std::cos(t) * 0.5f,
                        {std::sin(t), -std::cos(t)},
                        0.25f * float(i) / half});
    }
    // The equator appears again, one unit higher. The band between the two equator rows is the
    // straight side, with v from 0.25 to 0.75, and the whole capsule is 2 units tall.
    for (int i = 0; i <= half; ++i) { // top hemisphere, equator first
        float t = Mathf::PI * 0.5f + float(i) / float(half) * Mathf::PI * 0.5f;
        prof.push_back({std::sin(t) * 0.5f,
                        0.5f - std::cos(t) * 0.5f,
                        {std::sin(t), -std::cos(t)},
                        0.75f + 0.25f * float(i) / half});
    }
    Revolve(b, prof, 24);
    return m;
}

std::shared_ptr<Mesh> MakePlane() {
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    const int n = 10;
    // An 11 × 11 grid of vertices covering 10 × 10 units, centred on the origin. Positions fall
    // from +5 to -5 as u and v rise from 0 to 1.
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            b.Add({5.0f - float(x), 0.0f, 5.0f - float(z)}, Vector3::up(), {float(x) / n, float(z) / n});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // A row holds n + 1 vertices, so i + n + 1 is the same column one row on; the first
            // cell uses 0, 1, 12 and 11.
            uint32_t i = uint32_t(z * (n + 1) + x);
            b.QuadFace(i, i + 1, i + n + 2, i + n + 1);
        }
    return m;
}

std::shared_ptr<Mesh> MakeQuad() {
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    Vector3 n = Vector3::back();
    uint32_t a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    uint32_t c = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    uint32_t d = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    uint32_t e = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.QuadFace(a, c, d, e);
    return m;
}

} // namespace

// Builds a shape on first request and hands out the same mesh afterwards, so editing the result
// changes it for everyone who uses that shape.
const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
    static std::shared_ptr<Mesh> meshes[6];
    auto& slot = meshes[int(type)];
    if (!slot) {
        switch (type) {
        case PrimitiveType::Sphere:
            slot = MakeSphere();
            slot->name = "Sphere";
            break;
        case PrimitiveType::Capsule:
            slot = MakeCapsule();
            slot->name = "Capsule";
            break;
        case PrimitiveType::Cylinder:
            slot = MakeCylinder();
            slot->name = "Cylinder";
            break;
        case PrimitiveType::Cube:
            slot = MakeCube();
            slot->name = "Cube";
            break;
        case PrimitiveType::Plane:
            slot = MakePlane();
            slot->name = "Plane";
            break;
        case PrimitiveType::Quad:
            slot = MakeQuad();
            slot->name = "Quad";
            break;
        }
        // Runs once per shape, after its vertices are in place, so the bounds are ready before the
        // mesh is handed out.
        slot->UploadChanges();
    }
    return slot;
}

// Ignores case, so "Cube" and "CUBE" both match; a name not in the table, or an empty one, gives
// null.
std::shared_ptr<Mesh> Mesh::PrimitiveByName(const std::string& name) {
    std::string n;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char c : name)
        n.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    static const std::pair<const char*, PrimitiveType> names[] = {
        {"sphere", PrimitiveType::Sphere},     {"capsule", PrimitiveType::Capsule},
        {"cylinder", PrimitiveType::Cylinder}, {"cube", PrimitiveType::Cube},
        {"plane", PrimitiveType::Plane},       {"quad", PrimitiveType::Quad}};
    for (auto& [k, t] : names)
        if (n == k) return Primitive(t);
    return nullptr;
}

} // namespace engine
