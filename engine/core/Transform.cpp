/*
 * Keeps a tree of local poses and derives world values from it on demand. Changing a pose or
 * parent marks the transform and its subtree dirty; a later read computes just the value asked
 * for, going up the parent chain, and stores it under its valid bit. A world pose being set is
 * first converted into the parent's space, so the local pose stays the only source. Code that
 * writes local fields directly has to call MarkWorldDirty() afterwards, or reads keep returning
 * stored values.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Transform::~Transform() = default;

// World values are derived level by level: a child's point p maps to the parent's space as
// localPosition + localRotation · (localScale ∘ p), which is exact for any chain of
// translate-rotate-scale transforms. The stored world values are computed by exactly these
// steps, so a stored value equals a fresh one to the last bit.

void Transform::MarkWorldDirty() {
    if (_dirty) return; // everything below is marked already
    _dirty = true;
    _valid = 0;
    // Children not looked at since they were last marked are marked still (a moving car's
    // bodies and wheels, when nothing reads them between its moves): no need to visit them.
    if (!_childAcknowledged) return;
    _childAcknowledged = false;
    for (Transform* c : _children)
        c->MarkWorldDirty();
}

// Has to run before a value is stored: if this transform stayed dirty, the next MarkWorldDirty()
// would return early and leave the new valid bit on a stale value.
void Transform::AcknowledgeDirty() const {
    // A clean transform has clean parents (a marked one has marked children), so the walk
    // stops at the first clean one.
    for (const Transform* t = this; t && t->_dirty; t = t->_parent) {
        t->_dirty = false;
        // Without this flag the parent's next marking would skip its children and miss this one.
        if (t->_parent) t->_parent->_childAcknowledged = true;
    }
}

Vector3 Transform::ComputePosition() const {
    AcknowledgeDirty();
    // TransformPoint() works from the local poses up the chain, so this fills no position cache in
    // the parents; rotation, scale and matrix do fill theirs.
    _worldPosition = _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
    _valid |= kPositionValid;
    return _worldPosition;
}

Quaternion Transform::ComputeRotation() const {
    AcknowledgeDirty();
    _worldRotation = _parent ? _parent->rotation() * _localRotation : _localRotation;
    _valid |= kRotationValid;
    return _worldRotation;
}

Vector3 Transform::ComputeScale() const {
    AcknowledgeDirty();
    _worldScale = _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
    _valid |= kScaleValid;
    return _worldScale;
}

const Matrix4x4& Transform::ComputeMatrix() const {
    AcknowledgeDirty();
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    // The local matrix is on the right, so it applies to a point first and the parent's after it.
    _localToWorld = _parent ? _parent->localToWorldMatrix() * local : local;
    _valid |= kMatrixValid;
    return _localToWorld;
}

const Matrix4x4& Transform::ComputeInverse() const {
    // Needs no AcknowledgeDirty() of its own: a valid matrix implies a clean transform, and
    // otherwise ComputeMatrix() does it.
    _worldToLocal = localToWorldMatrix().inverse();
    _valid |= kInverseValid;
    return _worldToLocal;
}

Vector3 Transform::LocalPositionFor(Vector3 p) const {
    return _parent ? _parent->InverseTransformPoint(p) : p;
}

Quaternion Transform::LocalRotationFor(Quaternion q) const {
    q = q.normalized();
    // Takes the parent's turn off the wanted one: under a parent turned 30 degrees about an axis,
    // a world turn of 90 about it becomes a local 60.
    return _parent ? (Quaternion::Inverse(_parent->rotation()) * q).normalized() : q;
}

void Transform::SetPosition(Vector3 p) {
    _localPosition = LocalPositionFor(p);
    MarkWorldDirty();
}

void Transform::SetRotation(Quaternion q) {
    _localRotation = LocalRotationFor(q);
    MarkWorldDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // Each local value depends only on the parent's pose, so setting both before one mark
    // gives what the two calls in turn give.
    _localPosition = LocalPositionFor(p);
    _localRotation = LocalRotationFor(q);
    MarkWorldDirty();
}

// Scales, rotates, then offsets at each level. With no rotation, scale 2 and local position (10,
// 0, 0), the point (1, 0, 0) becomes (12, 0, 0) in the parent's space.
Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 inParent = _localPosition + _localRotation * Vector3::Scale(_localScale, p);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

// An axis of zero scale gives 0 instead of infinity or NaN: (6, 1, 5) by (2, 0, 5) is (3, 0, 1).
static Vector3 DivideSafe(Vector3 v, Vector3 s) {
    return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // The outermost parent is undone first, then each level down to this one, the reverse of
    // TransformPoint().
    Vector3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
    return DivideSafe(Quaternion::Inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

// Like TransformPoint() without the offsets, since a vector has no place.
Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 inParent = _localRotation * Vector3::Scale(_localScale, v);
    return _parent ? _parent->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = _parent ? _parent->InverseTransformVector(v) : v;
    return DivideSafe(Quaternion::Inverse(_localRotation) * inParent, _localScale);
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Translate(Vector3 v, Space space) {
    // Self turns v by the rotation alone, so the object's scale does not change the distance
    // moved.
    if (space == Space::World)
        SetPosition(position() + v);
    else
        SetPosition(position() + TransformDirection(v));
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion r = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * r);
    else
        SetRotation(r * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
    if (space == Space::Self)
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the point: half a turn about the up axis through the origin takes (1,
    // 0, 0) to (-1, 0, 0). The object then turns by the same amount.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

// ---- hierarchy ----

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A cycle would make root() and the other walks up the parents endless.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Debug::LogError("Can't parent " + name() + " under its own child " + parent->name());
        return;
    }
    // Read before relinking, because these values derive from the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();

    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    GameObject::HierarchyChanged();
    MarkWorldDirty();
    if (parent) {
        parent->_children.push_back(this);
        parent->_childAcknowledged = true; // the newcomer may be clean
        if (parent->gameObject()->sceneHandle() != gameObject()->sceneHandle())
            Engine::Get().MoveToScene(gameObject(), parent->gameObject()->sceneHandle());
    }

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // World scale 2 under a parent of scale 4 gives local 0.5. This bypasses SetLocalScale(),
        // hence the mark below.
        _localScale = DivideSafe(ws, ps);
        MarkWorldDirty();
    }
    OnParentChanged(worldPositionStays);
    gameObject()->RefreshActive();
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    ENGINE_ASSERT(index >= 0 && index < int(_children.size()), "GetChild: index out of range");
    return _children[size_t(index)];
}

Transform* Transform::FindInHierarchy(std::string_view name) {
    if (this->name() == name) return this;
    for (Transform* c : _children)
        if (Transform* found = c->FindInHierarchy(name)) return found;
    return nullptr;
}

// Consumes one name per pass: "Body/Wheel FL" looks for "Body" here, then "Wheel FL" below it.
// Only the first child with a matching name is followed, with no return to a later namesake. An
// empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->_children)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

// A transform counts as its own child here; nullptr gives false.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == parent) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    // Removed first, so index refers to the list without this transform: in A, B, C, moving A to 2
    // gives B, C, A.
    std::erase(s, this);
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The size still counts this transform, so it is one too high and gets clamped to the end.
    if (_parent) SetSiblingIndex(int(_parent->_children.size()));
}

void Transform::DetachChildren() {
    // SetParent() erases from _children, which would upset a loop over the original.
    std::vector<Transform*> copy = _children;
    for (Transform* c : copy)
        c->SetParent(nullptr, true);
}

void Transform::TakeOver(Transform& old) {
    _localPosition = old._localPosition;
    _localRotation = old._localRotation;
    _localScale = old._localScale;
    _parent = old._parent;
    _children = std::move(old._children);
    for (Transform* c : _children) {
        c->_parent = this;
        // Marked one by one, because a transform that is still dirty, as a new one is, returns
        // from its own MarkWorldDirty() without reaching them.
        c->MarkWorldDirty();
    }
    MarkWorldDirty();
    if (_parent)
        for (auto& c : _parent->_children)
            if (c == &old) c = this;
    old._parent = nullptr;
    // A moved-from vector has no guaranteed content; this makes it empty.
    old._children.clear();
}

} // namespace engine
