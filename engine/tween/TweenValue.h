// Tweens with content: the eased progress of a loop turned into a value and handed to a
// setter. Internal to engine/tween (Tween::To builds them).
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <functional>

namespace engine::detail {

/// Interpolation and relative offset per value type. Vectors and colours interpolate
/// componentwise without clamping (so back and elastic curves overshoot).
template <class T> struct TweenMath {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
};

template <> struct TweenMath<int> {
    static int Lerp(int a, int b, float t) { return int(std::lround(a + (b - a) * double(t))); }
    static int Add(int a, int b) { return a + b; }
};

/// Rotations turn along the great arc; a relative end rotation is applied after the start.
template <> struct TweenMath<Quaternion> {
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return a * b; }
};

/// A tween over a duration whose content is a function of the eased progress.
class TweenerCore : public TweenCore {
public:
    /// Seconds of one loop.
    double duration = 0.0;
    double LoopDuration() const override { return duration; }

protected:
    void ApplySegment(double, double toT, bool, bool forwardInTime) override {
        float t;
        if (duration > 0.0)
            t = float(toT / duration);
        else
            t = forwardInTime && !(loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0) ? 1.0f : 0.0f;
        float e = t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : EaseValue(ease, t, overshoot));
        ApplyEased(e);
    }
    /// e is the eased progress: 0 at the start value, 1 at the end value.
    virtual void ApplyEased(float e) = 0;
};

/// No content: a timer whose callbacks do the work (delayed calls).
class TimerTweener final : public TweenerCore {
protected:
    void ApplyEased(float) override {}
};

/// A value read through a getter when the tween starts and written through a setter.
template <class T> class ValueTweener final : public TweenerCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    /// The end value as given (relative: the offset from the start value).
    T endValue{};

protected:
    bool Startup() override {
        if (TargetDead() || !getter || !setter) return false;
        _start = getter();
        _end = relative ? TweenMath<T>::Add(_start, endValue) : endValue;
        return true;
    }
    void ApplyEased(float e) override {
        if (TargetDead()) return;
        setter(TweenMath<T>::Lerp(_start, _end, e));
    }

private:
    T _start{}, _end{};
};

} // namespace engine::detail
