/*
 * Turns normalised time into eased progress, with one closed formula per curve and no state kept
 * between calls. EaseValue picks the formula by enumerator; the bounce and elastic curves go
 * through the helpers above it. Where an in-out curve is split at t = 0.5, each half rescales t,
 * runs the in or out shape at half height, and the two meet at 0.5. Input is not clamped in
 * general, so callers supply t in 0..1.
 */
#include "engine/tween/Ease.h"

#include "engine/core/TypeRegistry.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// The bounce is four parabolic arcs of falling height; 7.5625 = (2.75)^2 makes the first arc
// reach 1 at t = 1/2.75, and each later arc starts where the previous one lands.
float OutBounce(float t) {
    // The constants place each arc's lowest point: the second is centred on 1.5/2.75 with
    // half-width 0.5/2.75, so it touches 7.5625 * (0.5/2.75)^2 + 0.75 = 1 at both ends. The third
    // dips to 0.9375 and the last to 0.984375, ending on 1 at t = 1.
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The out curve turned half a turn about (0.5, 0.5), so the small bounces come first.
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Elastic curves: an exponentially growing (or decaying) sine with period p. The phase shift s
// makes the sine pass through zero exactly at the end the curve settles on.
struct Elastic {
    float amplitude, period, shift;
    Elastic(float overshoot, float p) : amplitude(overshoot), period(p) {
        // Below 1 the asin argument would exceed 1 and give NaN. A quarter period is what the
        // other branch yields for an amplitude of exactly 1.
        if (amplitude < 1.0f) {
            amplitude = 1.0f;
            shift = period / 4.0f;
        } else {
            shift = period / kTwoPi * std::asin(1.0f / amplitude);
        }
    }
    float In(float t) const {
        // The formula does not reach 0 here, since 2^-10 still leaves about 0.001 of the
        // amplitude, so the ends are pinned.
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        t -= 1.0f;
        return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kTwoPi / period));
    }
    float Out(float t) const {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / period) + 1.0f;
    }
};

} // namespace

float EaseValue(Ease ease, float t, float s) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        if (t < 0.5f) return 2.0f * t * t;
        // Maps the second half to 0..1: t = 0.75 becomes 0.5 and gives -0.5 * (0.5 * -1.5 - 1) =
        // 0.875.
        t = 2.0f * t - 1.0f;
        return -0.5f * (t * (t - 2.0f) - 1.0f);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        t -= 1.0f;
        return t * t * t + 1.0f;
    case Ease::InOutCubic:
        if (t < 0.5f) return 4.0f * t * t * t;
        // Maps the second half to -1..0, so the power term vanishes at the end: t = 0.75 becomes
        // -0.5 and gives 0.5 * (-0.125 + 2) = 0.9375.
        t = 2.0f * t - 2.0f;
        return 0.5f * (t * t * t + 2.0f);
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        t -= 1.0f;
        return -(t * t * t * t - 1.0f);
    case Ease::InOutQuart:
        if (t < 0.5f) return 8.0f * t * t * t * t;
        t = 2.0f * t - 2.0f;
        return -0.5f * (t * t * t * t - 2.0f);
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        t -= 1.0f;
        return t * t * t * t * t + 1.0f;
    case Ease::InOutQuint:
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        t = 2.0f * t - 2.0f;
        return 0.5f * (t * t * t * t * t + 2.0f);
    case Ease::InExpo:
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        if (t < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
        return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
    case Ease::InCirc:
        // The fmax keeps a t slightly past 1 from making the root NaN.
        return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Ease::OutCirc:
        t -= 1.0f;
        return std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Ease::InOutCirc:
        if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t)));
        t = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - t * t)) + 1.0f);
    case Ease::InElastic:
        return Elastic(s, 0.3f).In(t);
    case Ease::OutElastic:
        return Elastic(s, 0.3f).Out(t);
    case Ease::InOutElastic: {
        // The longer period applies to the rescaled time of each half.
        Elastic e(s, 0.45f);
        if (t < 0.5f) return 0.5f * e.In(2.0f * t);
        return 0.5f * e.Out(2.0f * t - 1.0f) + 0.5f;
    }
    case Ease::InBack:
        // With the default s of 1.70158 this dips to about -0.1 near t = 0.42 before rising to 1.
        return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack:
        t -= 1.0f;
        return t * t * ((s + 1.0f) * t + s) + 1.0f;
    case Ease::InOutBack: {
        // The in-out curve scales the overshoot so that each half overshoots as much as the
        // single curves do over their whole length.
        float s2 = s * 1.525f;
        if (t < 0.5f) {
            t *= 2.0f;
            return 0.5f * (t * t * ((s2 + 1.0f) * t - s2));
        }
        t = 2.0f * t - 2.0f;
        return 0.5f * (t * t * ((s2 + 1.0f) * t + s2) + 2.0f);
    }
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return 0.5f * InBounce(2.0f * t);
        return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Every enumerator returns inside the switch, so only a value outside the enumeration gets
    // here and is treated as linear.
    return t;
}

void RegisterEaseEnum() {
    TypeRegistry::Instance().Enum<Ease>("Ease");
}

} // namespace engine
