// RectTransform: the transform of a UI element. Besides the pose it has a rectangle laid out
// inside the parent's rectangle: anchors (fractions of the parent's rectangle that the
// element's corners follow), a pivot (the point of the rectangle the element's position
// refers to, as a fraction of its size), an anchored position (the pivot's offset from the
// anchor reference point) and a size delta (the size beyond the anchors' span).
//
// Under a screen-space canvas, world positions are screen pixels with the origin at the
// bottom left, so `position()` of a UI element is its screen position. The local position is
// kept in step with the anchored position: setting either one moves the element, and when a
// parent's rectangle changes size the children keep their anchored positions.
// GameObject::AddComponent<RectTransform>() replaces the object's Transform.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    /// Fractions (0..1) of the parent's rectangle that the lower-left and upper-right corners
    /// are anchored to. Default (0.5, 0.5) for both: a fixed-size element at the centre.
    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v);
    /// The point the position refers to, as a fraction of the rectangle (0.5, 0.5 = centre).
    Vector2 pivot() const { return _pivot; }
    void SetPivot(Vector2 v);
    /// The pivot's offset from the anchor reference point, in the parent's units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    /// The size beyond the span of the anchors (the plain size when both anchors agree).
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v);
    /// The lower-left corner's offset from the lower-left anchor, and the upper-right one's
    /// from the upper-right anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    /// The rectangle in local space, relative to the pivot.
    Rect rect() const;
    /// Corners in local space: bottom left, top left, top right, bottom right.
    void GetLocalCorners(Vector3 corners[4]) const;
    /// The same corners in world space (screen pixels under a screen-space canvas).
    void GetWorldCorners(Vector3 corners[4]) const;
    /// Axis-aligned bounds of the world corners.
    Rect worldRect() const;

    /// Sets the size along one axis, keeping the anchors (the size delta absorbs the change).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one edge of the parent at an inset from it, with a fixed size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// The screen point in this rectangle's local space (relative to the pivot). False when
    /// the element's transform cannot be inverted (zero scale).
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& localPoint) const;
    /// Whether the screen point lies inside the rectangle (edges included).
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    /// The object's RectTransform, replacing a plain Transform when it has none (UI
    /// components need one, as they do in the engine the game was written for).
    static RectTransform* Ensure(GameObject* go);

    /// Brings the local position into agreement with the anchored position after writes that
    /// bypass the setters (the scene loader's field writes, Transform's own setters, a parent
    /// resized). Reads above do it themselves; the UI passes call it once per element per frame.
    void Resolve() const;
    /// Resolve on this element and every RectTransform below it.
    void ResolveHierarchy() const;
    /// Resolve on the RectTransforms above, from the top down, then on this element: its
    /// world pose is then current.
    void ResolveWithParents() const;

protected:
    void Awake() override { ResolveWithParents(); }
    void TakeOver(Transform& old) override;
    void OnParentChanged(bool worldPositionStays) override;

private:
    friend void RegisterUiTypes();
    /// The parent's rectangle, or an empty rectangle at the origin without a rect parent.
    Rect ParentRect() const;
    /// Where the pivot lies, in the parent's space, when the anchored position is zero.
    Vector2 AnchorReference() const;
    /// Runs a change of the rectangle so that this element and its children keep their
    /// anchored positions.
    template <class F> void ChangeRect(F&& change);
    void ResolveChildren() const;
    // The same with the parent's rectangle given (worked out once for all its children).
    Rect RectIn(const Rect& parentRect) const;
    Vector2 AnchorReferenceIn(const Rect& parentRect) const;
    void ResolveIn(const Rect& parentRect) const;
    void ResolveChildrenIn(const Rect& own) const;
    void ResolveTreeIn(const Rect& parentRect) const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _anchoredPosition{0.0f, 0.0f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _pivot{0.5f, 0.5f};
    // The values at the last Resolve, to tell which side was written since.
    mutable Vector2 _syncLocal, _syncAnchored, _syncReference;
};

} // namespace engine
