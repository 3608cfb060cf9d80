#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Exact comparison: the sync values are copies, so any write shows as a bit difference.
bool Same(Vector2 a, Vector2 b) {
    return std::memcmp(&a, &b, sizeof(Vector2)) == 0;
}
} // namespace

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (auto* rt = CastTo<RectTransform>(go->transform())) return rt;
    return go->AddComponent<RectTransform>();
}

void RectTransform::TakeOver(Transform& old) {
    Transform::TakeOver(old);
    if (auto* previous = CastTo<RectTransform>(&old)) {
        // Replacing a RectTransform keeps its layout.
        _anchorMin = previous->_anchorMin;
        _anchorMax = previous->_anchorMax;
        _pivot = previous->_pivot;
        _sizeDelta = previous->_sizeDelta;
    }
    // A new RectTransform keeps the old local position; its anchored position follows from it.
    Vector2 ref = AnchorReference();
    _anchoredPosition = Vector2(_localPosition.x, _localPosition.y) - ref;
    _syncLocal = {_localPosition.x, _localPosition.y};
    _syncAnchored = _anchoredPosition;
    _syncReference = ref;
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
    Vector2 local(_localPosition.x, _localPosition.y);
    Vector2 ref = AnchorReference();
    if (worldPositionStays) {
        // The world pose was kept: the anchored position is measured in the new parent.
        _anchoredPosition = local - ref;
    } else {
        // The layout values are kept. Settle the anchored position as it stood in the old
        // parent (the last reference point recorded), then place the element in the new one.
        if (Same(_anchoredPosition, _syncAnchored) && !Same(local, _syncLocal))
            _anchoredPosition = local - _syncReference;
        local = ref + _anchoredPosition;
        if (local.x != _localPosition.x || local.y != _localPosition.y) {
            _localPosition.x = local.x;
            _localPosition.y = local.y;
            MarkWorldDirty();
        }
    }
    _syncLocal = local;
    _syncAnchored = _anchoredPosition;
    _syncReference = ref;
    ResolveChildren();
}

Rect RectTransform::ParentRect() const {
    if (auto* p = CastTo<RectTransform>(parent())) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    Vector2 size = Vector2::Scale(parentRect.size(), _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    return AnchorReferenceIn(ParentRect());
}

Vector2 RectTransform::AnchorReferenceIn(const Rect& p) const {
    Vector2 anchorAtPivot = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return p.min() + Vector2::Scale(p.size(), anchorAtPivot);
}

void RectTransform::Resolve() const {
    ResolveIn(ParentRect());
}

void RectTransform::ResolveIn(const Rect& parentRect) const {
    auto* self = const_cast<RectTransform*>(this);
    Vector2 ref = AnchorReferenceIn(parentRect);
    Vector2 local(_localPosition.x, _localPosition.y);
    if (!Same(_anchoredPosition, _syncAnchored)) {
        // The anchored position was written directly (designer data): it decides.
        local = ref + _anchoredPosition;
    } else if (!Same(local, _syncLocal)) {
        // The local or world position was set through Transform: the anchored position follows.
        self->_anchoredPosition = local - ref;
    } else if (!Same(ref, _syncReference)) {
        // The parent's rectangle (or this element's anchors or pivot) changed: keep the
        // anchored position, move the element.
        local = ref + _anchoredPosition;
    }
    if (local.x != _localPosition.x || local.y != _localPosition.y) {
        self->_localPosition.x = local.x;
        self->_localPosition.y = local.y;
        self->MarkWorldDirty();
    }
    _syncLocal = local;
    _syncAnchored = _anchoredPosition;
    _syncReference = ref;
}

void RectTransform::ResolveChildren() const {
    ResolveChildrenIn(rect());
}

void RectTransform::ResolveChildrenIn(const Rect& own) const {
    for (Transform* c : children())
        if (auto* rt = CastTo<RectTransform>(c)) rt->ResolveTreeIn(own);
}

void RectTransform::ResolveTreeIn(const Rect& parentRect) const {
    // Each rectangle is worked out once, from its parent's, on the way down.
    ResolveIn(parentRect);
    ResolveChildrenIn(RectIn(parentRect));
}

void RectTransform::ResolveHierarchy() const {
    ResolveTreeIn(ParentRect());
}

void RectTransform::ResolveWithParents() const {
    const RectTransform* chain[64];
    int n = 0;
    for (const Transform* t = this; t && n < 64; t = t->parent()) {
        auto* rt = CastTo<RectTransform>(t);
        if (!rt) break;
        chain[n++] = rt;
    }
    if (n == 0) return;
    // From the top down, each rectangle worked out once from the one above it.
    Rect parentRect = chain[n - 1]->ParentRect();
    while (n > 0) {
        const RectTransform* rt = chain[--n];
        rt->ResolveIn(parentRect);
        if (n > 0) parentRect = rt->RectIn(parentRect);
    }
}

template <class F> void RectTransform::ChangeRect(F&& change) {
    // Settle pending writes against the old rectangle first, so that afterwards the only
    // difference the children see is the new reference point.
    ResolveWithParents();
    ResolveChildren();
    change();
    Resolve();
    ResolveChildren();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    ChangeRect([&] { _anchorMin = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    ChangeRect([&] { _anchorMax = v; });
}
void RectTransform::SetPivot(Vector2 v) {
    ChangeRect([&] { _pivot = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    ChangeRect([&] { _sizeDelta = v; });
}

Vector2 RectTransform::anchoredPosition() const {
    ResolveWithParents();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    ResolveWithParents();
    _anchoredPosition = v;
    Resolve();
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, _localPosition.z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    SetAnchoredPosition({v.x, v.y});
    _localPosition.z = v.z;
    MarkWorldDirty();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 size = _sizeDelta - offset;
    Vector2 pos = anchoredPosition() + Vector2::Scale(offset, Vector2::one() - _pivot);
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 size = _sizeDelta + offset;
    Vector2 pos = anchoredPosition() + Vector2::Scale(offset, _pivot);
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    ResolveWithParents();
    GetLocalCorners(corners);
    Matrix4x4 m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        corners[i] = m.MultiplyPoint3x4(corners[i]);
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = Mathf::Min(x0, c[i].x);
        x1 = Mathf::Max(x1, c[i].x);
        y0 = Mathf::Min(y0, c[i].y);
        y1 = Mathf::Max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = int(axis);
    Vector2 sd = _sizeDelta;
    sd[i] = size - ParentRect().size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 amin = _anchorMin, amax = _anchorMax, sd = _sizeDelta;
    amin[axis] = anchor;
    amax[axis] = anchor;
    sd[axis] = size;
    ChangeRect([&] {
        _anchorMin = amin;
        _anchorMax = amax;
        _sizeDelta = sd;
    });
    Vector2 pos = anchoredPosition();
    pos[axis] = end ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    SetAnchoredPosition(pos);
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& localPoint) const {
    ResolveWithParents();
    Matrix4x4 m = localToWorldMatrix();
    // Intersect the screen ray (along z) with the element's plane, then map into local space.
    Vector3 origin = m.MultiplyPoint3x4(Vector3::zero());
    Vector3 normal = m.MultiplyVector(Vector3(0, 0, 1));
    if (std::fabs(normal.z) < 1e-12f) return false;
    float z =
        origin.z - (normal.x * (screenPoint.x - origin.x) + normal.y * (screenPoint.y - origin.y)) / normal.z;
    if (m.determinant() == 0.0f) return false;
    Matrix4x4 inv = worldToLocalMatrix();
    Vector3 p = inv.MultiplyPoint3x4({screenPoint.x, screenPoint.y, z});
    localPoint = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    if (!ScreenPointToLocal(screenPoint, local)) return false;
    Rect r = rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

} // namespace engine
