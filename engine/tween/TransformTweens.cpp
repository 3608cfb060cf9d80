// Transform shortcuts of Tween: moves, rotations, scales and look-at tweens. Each holds its
// transform by Ref and targets it, so that the tween dies with the object.
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

namespace {

using Getter = Vector3 (Transform::*)() const;
using Setter = void (Transform::*)(Vector3);

// Logs the shortcut's name when the transform is null. The callers then return an empty handle, on
// which later chained settings do nothing.
bool Check(const Transform* t, const char* what) {
    if (t) return true;
    Debug::LogError(std::string("Tween.") + what + ": no transform given; nothing is animated");
    return false;
}

/// A whole vector property of a transform (position, local position, local scale).
std::shared_ptr<detail::TweenCore> VectorTween(Transform* t, Getter get, Setter set, Vector3 end,
                                               float duration) {
    // The lambdas below capture this Ref instead of the raw pointer and look it up at each call,
    // so a transform destroyed halfway is noticed.
    Ref<Transform> ref(t);
    auto core = std::make_shared<detail::ValueTweener<Vector3>>();
    core->target = Ref<Object>(t);
    core->getter = [ref, get] {
        Transform* tr = ref.get();
        // A stand-alone zero vector answers for a transform that is gone; the setter then writes
        // nothing.
        return tr ? (tr->*get)() : Vector3();
    };
    core->setter = [ref, set](Vector3 v) {
        if (Transform* tr = ref.get()) (tr->*set)(v);
    };
    core->endValue = end;
    // Written as a test for greater than zero so that negative durations and NaN both become 0.
    core->duration = duration > 0.0f ? duration : 0.0f;
    return core;
}

/// One axis of a vector property. The other two components are read back at every step, so
/// that tweens on different axes of one transform combine.
std::shared_ptr<detail::TweenCore> AxisTween(Transform* t, Getter get, Setter set, int axis, float end,
                                             float duration) {
    // As in VectorTween, the transform is looked up anew at each read and write.
    Ref<Transform> ref(t);
    auto core = std::make_shared<detail::ValueTweener<float>>();
    core->target = Ref<Object>(t);
    core->getter = [ref, get, axis] {
        Transform* tr = ref.get();
        return tr ? (tr->*get)()[axis] : 0.0f;
    };
    core->setter = [ref, get, set, axis](float v) {
        if (Transform* tr = ref.get()) {
            // With axis 1 and v = 2, a current value of (3, 0, 5) is written back as (3, 2, 5).
            Vector3 value = (tr->*get)();
            value[axis] = v;
            (tr->*set)(value);
        }
    };
    core->endValue = end;
    core->duration = duration > 0.0f ? duration : 0.0f;
    return core;
}

// Brings an angle into 0..360. fmod keeps the sign of its input, so -90 stays -90 and needs the
// added turn to become 270; 450 gives 90.
float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    return w < 0.0f ? w + 360.0f : w;
}

/// Rotation through Euler angles: each step sets Euler(start + change · eased progress).
class EulerTweener final : public detail::TweenerCore {
public:
    Ref<Transform> transform;
    // Chooses local or world rotation for both the reading in Startup and the writing in
    // ApplyEased; the two must agree.
    bool local = false;
    // Degrees: the end angles, or the angles to add when the tween is relative.
    Vector3 endEuler;
    RotateMode mode = RotateMode::Fast;

protected:
    // Reads the start angles and fixes the change per axis. This happens at the start of play, not
    // at creation, so SetRelative can still be chained after Rotate. Returns false when the
    // transform is gone.
    bool Startup() override {
        Transform* t = transform.get();
        if (!t) return false;
        _start = local ? t->localEulerAngles() : t->eulerAngles();
        if (relative) {
            // A relative turn is exactly the angles asked for, even beyond 180 or 360 degrees.
            _change = endEuler;
        } else if (mode == RotateMode::FastBeyond360) {
            // The plain difference keeps whole turns: from 90 to 720 the axis turns 630 degrees.
            _change = endEuler - _start;
        } else {
            // The start angles are in 0..360 already; with the end wrapped there too, folding
            // each difference into -180..180 makes every axis turn the short way.
            for (int i = 0; i < 3; ++i) {
                // From 350 to 10 the raw difference is -340, which becomes +20; from 10 to 350 it
                // is 340 and becomes -20.
                float d = Wrap360(endEuler[i]) - _start[i];
                if (d > 180.0f)
                    d -= 360.0f;
                else if (d < -180.0f)
                    d += 360.0f;
                _change[i] = d;
            }
        }
        return true;
    }
    void ApplyEased(float e) override {
        Transform* t = transform.get();
        if (!t) return;
        // Computed from the fixed start at every step, so rounding does not add up and a write
        // from elsewhere is overwritten.
        Quaternion q = Quaternion::Euler(_start + _change * e);
        if (local)
            t->SetLocalRotation(q);
        else
            t->SetRotation(q);
    }

private:
    // Set in Startup and constant while the tween plays.
    Vector3 _start, _change;
};

/// World rotation turned from its start towards a look rotation along the great arc. The
/// dynamic form re-aims at every step, so the end rotation follows a moving target.
class LookAtTweener final : public detail::TweenerCore {
public:
    Ref<Transform> transform;
    // Set for the dynamic form only; when it is empty or its object is gone, Aim goes on using
    // point.
    Ref<Transform> followed;
    bool dynamic = false;
    // The world point to look at. With a followed transform it holds the position seen last.
    Vector3 point;
    AxisConstraint axis = AxisConstraint::None;
    Vector3 up = Vector3::up();

protected:
    // Takes the start rotation and aims once, which is the only aim of the fixed form: if the
    // object moves later, the end rotation stays.
    bool Startup() override {
        Transform* t = transform.get();
        if (!t) return false;
        _start = t->rotation();
        // Aim leaves _end alone when the object sits on the point, so it needs a valid value
        // first; the result is then no turn.
        _end = _start;
        Aim(*t);
        return true;
    }
    // Re-aiming replaces _end but not _start, so at e = 1 the dynamic form has the current look
    // rotation, however far the target has moved.
    void ApplyEased(float e) override {
        Transform* t = transform.get();
        if (!t) return;
        if (dynamic) Aim(*t);
        t->SetRotation(Quaternion::SlerpUnclamped(_start, _end, e));
    }

private:
    // Refreshes point from the followed transform if there is one, then works out the rotation
    // that looks from t to that point and stores it in _end.
    void Aim(const Transform& t) {
        if (Transform* f = followed.get()) point = f->position();
        Vector3 dir = point - t.position();
        if (dir.sqrMagnitude() < 1e-12f) return; // on the point itself: keep the last aim
        Quaternion look = Quaternion::LookRotation(dir, up);
        if (axis != AxisConstraint::None) {
            // Only the constrained axis's angle comes from the look rotation.
            Vector3 e = _start.eulerAngles();
            Vector3 l = look.eulerAngles();
            int i = axis == AxisConstraint::X ? 0 : (axis == AxisConstraint::Y ? 1 : 2);
            // The other two angles come from _start, not from the current rotation, so repeated
            // aims do not build on each other. With axis Y, a start of (10, 20, 0) and a look of
            // (30, 90, 0) give (10, 90, 0).
            e[i] = l[i];
            look = Quaternion::Euler(e);
        }
        _end = look;
    }

    Quaternion _start, _end;
};

} // namespace

Tween Tween::Move(Transform* t, Vector3 end, float duration) {
    if (!Check(t, "Move")) return {};
    return Start(VectorTween(t, &Transform::position, &Transform::SetPosition, end, duration));
}

// The number passed to AxisTween in these shortcuts is the component index: 0 for x, 1 for y, 2
// for z.
Tween Tween::MoveX(Transform* t, float end, float duration) {
    if (!Check(t, "MoveX")) return {};
    return Start(AxisTween(t, &Transform::position, &Transform::SetPosition, 0, end, duration));
}

Tween Tween::MoveY(Transform* t, float end, float duration) {
    if (!Check(t, "MoveY")) return {};
    return Start(AxisTween(t, &Transform::position, &Transform::SetPosition, 1, end, duration));
}

Tween Tween::MoveZ(Transform* t, float end, float duration) {
    if (!Check(t, "MoveZ")) return {};
    return Start(AxisTween(t, &Transform::position, &Transform::SetPosition, 2, end, duration));
}

// Same tween as Move, but reading and writing the position relative to the parent.
Tween Tween::LocalMove(Transform* t, Vector3 end, float duration) {
    if (!Check(t, "LocalMove")) return {};
    return Start(VectorTween(t, &Transform::localPosition, &Transform::SetLocalPosition, end, duration));
}

Tween Tween::LocalMoveX(Transform* t, float end, float duration) {
    if (!Check(t, "LocalMoveX")) return {};
    return Start(AxisTween(t, &Transform::localPosition, &Transform::SetLocalPosition, 0, end, duration));
}

Tween Tween::LocalMoveY(Transform* t, float end, float duration) {
    if (!Check(t, "LocalMoveY")) return {};
    return Start(AxisTween(t, &Transform::localPosition, &Transform::SetLocalPosition, 1, end, duration));
}

Tween Tween::LocalMoveZ(Transform* t, float end, float duration) {
    if (!Check(t, "LocalMoveZ")) return {};
    return Start(AxisTween(t, &Transform::localPosition, &Transform::SetLocalPosition, 2, end, duration));
}

// Shared by Rotate and LocalRotate. It only stores the request; the start angles and the way to
// turn are settled in EulerTweener::Startup.
static std::shared_ptr<detail::TweenCore> EulerTween(Transform* t, Vector3 endEuler, float duration,
                                                     RotateMode mode, bool local) {
    auto core = std::make_shared<EulerTweener>();
    core->target = Ref<Object>(t);
    core->transform = Ref<Transform>(t);
    core->local = local;
    core->endEuler = endEuler;
    core->mode = mode;
    core->duration = duration > 0.0f ? duration : 0.0f;
    return core;
}

Tween Tween::Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    if (!Check(t, "Rotate")) return {};
    return Start(EulerTween(t, endEuler, duration, mode, false));
}

Tween Tween::LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    if (!Check(t, "LocalRotate")) return {};
    return Start(EulerTween(t, endEuler, duration, mode, true));
}

// Tweens the rotation as a quaternion through the generic ValueTweener. The space is captured by
// both lambdas, so reading and writing use the same one.
static std::shared_ptr<detail::TweenCore> QuaternionTween(Transform* t, bool local, Quaternion end,
                                                          float duration) {
    Ref<Transform> ref(t);
    auto core = std::make_shared<detail::ValueTweener<Quaternion>>();
    core->target = Ref<Object>(t);
    core->getter = [ref, local] {
        Transform* tr = ref.get();
        // Identity is a valid rotation to hand back when the transform no longer exists.
        if (!tr) return Quaternion::identity();
        return local ? tr->localRotation() : tr->rotation();
    };
    core->setter = [ref, local](Quaternion q) {
        if (Transform* tr = ref.get()) {
            if (local)
                tr->SetLocalRotation(q);
            else
                tr->SetRotation(q);
        }
    };
    core->endValue = end;
    core->duration = duration > 0.0f ? duration : 0.0f;
    return core;
}

// The end is an orientation, so it cannot ask for extra full turns; Rotate with FastBeyond360 can.
Tween Tween::RotateQuaternion(Transform* t, Quaternion end, float duration) {
    if (!Check(t, "RotateQuaternion")) return {};
    return Start(QuaternionTween(t, false, end, duration));
}

Tween Tween::LocalRotateQuaternion(Transform* t, Quaternion end, float duration) {
    if (!Check(t, "LocalRotateQuaternion")) return {};
    return Start(QuaternionTween(t, true, end, duration));
}

Tween Tween::Scale(Transform* t, Vector3 end, float duration) {
    if (!Check(t, "Scale")) return {};
    return Start(VectorTween(t, &Transform::localScale, &Transform::SetLocalScale, end, duration));
}

// The null check is left to the vector form, which logs it under the name Scale.
Tween Tween::Scale(Transform* t, float uniformEnd, float duration) {
    return Scale(t, Vector3(uniformEnd, uniformEnd, uniformEnd), duration);
}

Tween Tween::ScaleX(Transform* t, float end, float duration) {
    if (!Check(t, "ScaleX")) return {};
    return Start(AxisTween(t, &Transform::localScale, &Transform::SetLocalScale, 0, end, duration));
}

Tween Tween::ScaleY(Transform* t, float end, float duration) {
    if (!Check(t, "ScaleY")) return {};
    return Start(AxisTween(t, &Transform::localScale, &Transform::SetLocalScale, 1, end, duration));
}

Tween Tween::ScaleZ(Transform* t, float end, float duration) {
    if (!Check(t, "ScaleZ")) return {};
    return Start(AxisTween(t, &Transform::localScale, &Transform::SetLocalScale, 2, end, duration));
}

// Leaves followed empty and dynamic false, so the tween aims once, at its start, at the given
// point.
Tween Tween::LookAt(Transform* t, Vector3 towards, float duration, AxisConstraint axis, Vector3 up) {
    if (!Check(t, "LookAt")) return {};
    auto core = std::make_shared<LookAtTweener>();
    core->target = Ref<Object>(t);
    core->transform = Ref<Transform>(t);
    core->point = towards;
    core->axis = axis;
    core->up = up;
    core->duration = duration > 0.0f ? duration : 0.0f;
    return Start(std::move(core));
}

Tween Tween::DynamicLookAt(Transform* t, Transform* target, float duration, AxisConstraint axis, Vector3 up) {
    if (!Check(t, "DynamicLookAt")) return {};
    // Checked apart from t because target->position() is called below.
    if (!target) {
        Debug::LogError("Tween.DynamicLookAt: no target to look at; nothing is animated");
        return {};
    }
    auto core = std::make_shared<LookAtTweener>();
    // The tween belongs to the object that turns. Destroying the one looked at does not end it; it
    // goes on towards the last known point.
    core->target = Ref<Object>(t);
    core->transform = Ref<Transform>(t);
    core->followed = Ref<Transform>(target);
    // Gives Aim a point to use even if the target is destroyed before the tween starts.
    core->point = target->position();
    core->dynamic = true;
    core->axis = axis;
    core->up = up;
    core->duration = duration > 0.0f ? duration : 0.0f;
    return Start(std::move(core));
}

} // namespace engine
