/*
 * Looks up parts of a loaded model and turns an animation clip and a time into matrices for
 * drawing. The usual path starts from RestPose, lets SampleClip overwrite the animated properties,
 * then multiplies the local poses down the hierarchy in GlobalMatrices. JointMatrices runs that
 * last step itself and adds each joint's inverse bind matrix. The model is never changed here; the
 * poses belong to the caller.
 */
#include "engine/render/Model.h"

#include <algorithm>
#include <cmath>

namespace engine {

int Model::FindNode(const std::string& nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName) return int(i);
    return -1;
}

const AnimationClip* Model::FindClip(const std::string& clipName) const {
    for (const AnimationClip& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

int Model::TriangleCount() const {
    int total = 0;
    // Counts by node, not by mesh: a 100-triangle mesh used by two nodes adds 200.
    for (const ModelNode& n : nodes)
        if (n.mesh >= 0)
            for (const ModelPrimitive& p : meshes[size_t(n.mesh)])
                total += p.mesh->triangleCount();
    return total;
}

std::vector<NodePose> Model::RestPose() const {
    std::vector<NodePose> poses(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        poses[i] = {nodes[i].position, nodes[i].rotation, nodes[i].scale};
    return poses;
}

namespace {

// Cubic Hermite spline between keys k and k+1, as glTF defines CUBICSPLINE: each key stores
// in-tangent, value, out-tangent; tangents are scaled by the key interval.
float Hermite(const AnimationChannel& ch, size_t k, int comps, int c, float t, float dt) {
    // Parts are 0 in-tangent, 1 value, 2 out-tangent. With 3 components, key 2's value starts at
    // (2 * 3 + 1) * 3 = 21.
    auto at = [&](size_t key, int part) {
        return ch.values[(key * 3 + size_t(part)) * size_t(comps) + size_t(c)];
    };
    float t2 = t * t, t3 = t2 * t;
    // Leaves key k by its out-tangent and enters key k+1 by its in-tangent. The weights give
    // exactly p0 at t = 0 and p1 at t = 1.
    float p0 = at(k, 1), m0 = at(k, 2) * dt, p1 = at(k + 1, 1), m1 = at(k + 1, 0) * dt;
    return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 + (t3 - t2) * m1;
}

void Sample(const AnimationChannel& ch, float time, float* out) {
    int comps = ch.path == ChannelPath::Rotation ? 4 : 3;
    const bool cubic = ch.interpolation == Interpolation::CubicSpline;
    // Cubic keys hold three values each, so the key's own value is the middle one.
    auto value = [&](size_t key, int c) {
        return ch.values[(cubic ? key * 3 + 1 : key) * size_t(comps) + size_t(c)];
    };
    size_t last = ch.times.size() - 1;
    // Times outside the keys hold the first or last value. These two exits also guarantee that key
    // k+1 exists below. The channel needs at least one key, which SampleClip checks.
    if (time <= ch.times.front() || last == 0) {
        for (int c = 0; c < comps; ++c)
            out[c] = value(0, c);
        return;
    }
    if (time >= ch.times.back()) {
        for (int c = 0; c < comps; ++c)
            out[c] = value(last, c);
        return;
    }
    // The last key at or before time: with keys 0, 1, 2 and time 1, upper_bound finds index 2, so
    // k is 1. The next key is strictly later, so dt is above zero.
    size_t k = size_t(std::upper_bound(ch.times.begin(), ch.times.end(), time) - ch.times.begin()) - 1;
    float dt = ch.times[k + 1] - ch.times[k];
    float t = (time - ch.times[k]) / dt;
    if (ch.interpolation == Interpolation::Step) {
        for (int c = 0; c < comps; ++c)
            out[c] = value(k, c);
    } else if (cubic) {
        for (int c = 0; c < comps; ++c)
            out[c] = Hermite(ch, k, comps, c, t, dt);
    } else if (ch.path == ChannelPath::Rotation) {
        Quaternion a(value(k, 0), value(k, 1), value(k, 2), value(k, 3));
        Quaternion b(value(k + 1, 0), value(k + 1, 1), value(k + 1, 2), value(k + 1, 3));
        Quaternion q = Quaternion::SlerpUnclamped(a, b, t);
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    } else {
        for (int c = 0; c < comps; ++c)
            out[c] = value(k, c) + (value(k + 1, c) - value(k, c)) * t;
    }
}

} // namespace

void Model::SampleClip(const AnimationClip& clip, float time, std::vector<NodePose>& poses) const {
    // Only grows the list; added entries are default poses, not the nodes' rest poses.
    if (poses.size() < nodes.size()) poses.resize(nodes.size());
    for (const AnimationChannel& ch : clip.channels) {
        if (ch.node < 0 || size_t(ch.node) >= poses.size() || ch.times.empty()) continue;
        float v[4];
        Sample(ch, time, v);
        NodePose& p = poses[size_t(ch.node)];
        switch (ch.path) {
        case ChannelPath::Translation:
            p.position = {v[0], v[1], v[2]};
            break;
        case ChannelPath::Rotation:
            // Cubic rotations are blended one component at a time, which doesn't keep unit length,
            // so the result is normalised before use.
            p.rotation = Quaternion::Normalize({v[0], v[1], v[2], v[3]});
            break;
        case ChannelPath::Scale:
            p.scale = {v[0], v[1], v[2]};
            break;
        }
    }
}

std::vector<Matrix4x4> Model::GlobalMatrices(const std::vector<NodePose>& poses) const {
    std::vector<Matrix4x4> global(nodes.size(), Matrix4x4::identity());
    std::vector<bool> done(nodes.size(), false);
    // Parents first: walk each root's subtree.
    std::vector<int> stack(roots.rbegin(), roots.rend());
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].parent < 0 && std::find(roots.begin(), roots.end(), int(i)) == roots.end())
            stack.push_back(int(i)); // parentless nodes outside the scene (skeletons may be)
    // A child is pushed only after its parent's matrix is stored, so global[parent] is ready when
    // the child is popped. The done flags keep a node reached twice from being worked out again.
    while (!stack.empty()) {
        int n = stack.back();
        stack.pop_back();
        if (done[size_t(n)]) continue;
        const NodePose& p = size_t(n) < poses.size() ? poses[size_t(n)] : NodePose{};
        Matrix4x4 local = Matrix4x4::TRS(p.position, p.rotation, p.scale);
        int parent = nodes[size_t(n)].parent;
        global[size_t(n)] = parent >= 0 ? global[size_t(parent)] * local : local;
        done[size_t(n)] = true;
        for (int c : nodes[size_t(n)].children)
            stack.push_back(c);
    }
    return global;
}

std::vector<Matrix4x4> Model::JointMatrices(int skin, const std::vector<NodePose>& poses) const {
    std::vector<Matrix4x4> out;
    if (skin < 0 || size_t(skin) >= skins.size()) return out;
    std::vector<Matrix4x4> global = GlobalMatrices(poses);
    const ModelSkin& s = skins[size_t(skin)];
    // The two lists run in parallel: inverseBind[k] belongs to joints[k], and the output keeps
    // that order because vertices refer to joints by k.
    for (size_t k = 0; k < s.joints.size(); ++k)
        out.push_back(global[size_t(s.joints[k])] * s.inverseBind[k]);
    return out;
}

} // namespace engine
