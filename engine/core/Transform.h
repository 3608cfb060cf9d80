// Transform: position, rotation and scale of a game object, relative to its parent, and the
// hierarchy itself (children in order). World values are derived from the parent chain and
// kept once computed: a change of a local pose or of the parent marks the transform and
// everything below it for recomputation, so reading an unchanged world pose is a field read.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"

#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    ~Transform() override;

    // Local pose, relative to the parent.
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        _localPosition = p;
        MarkWorldDirty();
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = q.normalized();
        MarkWorldDirty();
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        MarkWorldDirty();
    }
    /// Degrees, each in 0..360.
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World pose.
    Vector3 position() const { return (_valid & kPositionValid) ? _worldPosition : ComputePosition(); }
    void SetPosition(Vector3 p);
    Quaternion rotation() const { return (_valid & kRotationValid) ? _worldRotation : ComputeRotation(); }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    /// World scale as far as it can be expressed as a vector (exact without skew).
    Vector3 lossyScale() const { return (_valid & kScaleValid) ? _worldScale : ComputeScale(); }
    /// SetPosition and SetRotation in one, marking the hierarchy below once.
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    /// Turns the object so that its +Z points along v.
    void SetForward(Vector3 v) { SetRotation(Quaternion::LookRotation(v)); }
    void SetUp(Vector3 v) { SetRotation(Quaternion::FromToRotation(Vector3::up(), v)); }
    void SetRight(Vector3 v) { SetRotation(Quaternion::FromToRotation(Vector3::right(), v)); }

    Matrix4x4 localToWorldMatrix() const { return (_valid & kMatrixValid) ? _localToWorld : ComputeMatrix(); }
    Matrix4x4 worldToLocalMatrix() const {
        return (_valid & kInverseValid) ? _worldToLocal : ComputeInverse();
    }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    /// Rotation only.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    /// Rotation and scale.
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    /// Turns the object so that forward points at the target, with up towards worldUp.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) {
        LookAt(target->position(), worldUp);
    }
    void Translate(Vector3 v, Space space = Space::Self);
    void Rotate(Vector3 euler, Space space = Space::Self);
    void Rotate(Vector3 axis, float angle, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);

    // Hierarchy.
    Transform* parent() const { return _parent; }
    /// Moves under parent (nullptr: the scene root); worldPositionStays keeps the world pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return int(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    /// A direct child by name, or a path of names ("Body/Wheel FL"); nullptr when absent.
    Transform* Find(std::string_view name) const;
    /// This transform, or the first one below it named `name`, depth first in child order;
    /// nullptr when there is none.
    Transform* FindInHierarchy(std::string_view name);
    bool IsChildOf(const Transform* parent) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

protected:
    friend class GameObject;
    friend class Engine;
    /// Copies pose and hierarchy links into a replacement transform (RectTransform).
    virtual void TakeOver(Transform& old);
    /// Called at the end of SetParent, after the pose was kept (worldPositionStays) or not;
    /// derived transforms (RectTransform) bring their own layout values in step.
    virtual void OnParentChanged(bool worldPositionStays) { (void)worldPositionStays; }
    /// Forgets the world values here and below; for derived transforms that write the local
    /// pose fields themselves.
    void MarkWorldDirty();
    /// The local position and rotation that put this transform at a world pose under its
    /// parent (as it stands).
    Vector3 LocalPositionFor(Vector3 worldPosition) const;
    Quaternion LocalRotationFor(Quaternion worldRotation) const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

private:
    enum : uint8_t {
        kPositionValid = 1,
        kRotationValid = 2,
        kScaleValid = 4,
        kMatrixValid = 8,
        kInverseValid = 16,
    };
    /// Clears the dirty marks from here up (the values stay to be computed on demand), so
    /// that the next change above reaches this transform again.
    void AcknowledgeDirty() const;
    Vector3 ComputePosition() const;
    Quaternion ComputeRotation() const;
    Vector3 ComputeScale() const;
    const Matrix4x4& ComputeMatrix() const;
    const Matrix4x4& ComputeInverse() const;

    // The world values, each good while its bit is set in _valid. _dirty marks a transform
    // whose change has been passed on to its children; while it is set, every transform
    // below it is marked too and none of their values is valid.
    mutable uint8_t _valid = 0;
    mutable bool _dirty = true;
    /// A child may have been unmarked (looked at) since this transform last marked its
    /// children; while false, every child is marked still.
    mutable bool _childAcknowledged = true;
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Vector3 _worldScale;
    mutable Matrix4x4 _localToWorld;
    mutable Matrix4x4 _worldToLocal;
};

} // namespace engine
