/*
 * Works in place on sample buffers and leaves their length unchanged. The echo is built from
 * wrapped mixes of a dry copy, so its tails cross the loop's seam.
 */
#include "tools/synth/Mixing.h"

#include <algorithm>
#include <cmath>

namespace synth {

void MixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain, bool wrap) {
    if (dst.empty()) return;
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::size_t at = offset + i;
        if (at >= dst.size()) {
            if (!wrap) break;
            // The modulo also covers a source longer than the loop: in a loop of 100 samples,
            // position 250 lands on 50.
            at %= dst.size();
        }
        dst[at] += src[i] * gain;
    }
}

void LoopedEcho(Buffer& loop, std::size_t delay, float feedback, int taps) {
    if (loop.empty() || delay == 0) return;
    // Each tap reads this untouched copy; reading the growing loop would echo the earlier echoes
    // too. With feedback 0.3 the taps have gains 0.3, 0.09 and 0.027.
    Buffer dry = loop;
    float gain = 1.0f;
    for (int tap = 1; tap <= taps; ++tap) {
        gain *= feedback;
        MixInto(loop, dry, (delay * static_cast<std::size_t>(tap)) % loop.size(), gain, true);
    }
}

void FadeEdges(Buffer& buffer, double fadeIn, double fadeOut) {
    std::size_t n = buffer.size();
    std::size_t in = std::min(Samples(fadeIn), n);
    std::size_t out = std::min(Samples(fadeOut), n);
    for (std::size_t i = 0; i < in; ++i)
        buffer[i] *= static_cast<float>(i) / in;
    // The last sample lands exactly on zero.
    for (std::size_t i = 0; i < out; ++i)
        buffer[n - 1 - i] *= static_cast<float>(i) / out;
}

void Normalise(Buffer& buffer, float peak) {
    float largest = 0.0f;
    for (float s : buffer)
        largest = std::max(largest, std::fabs(s));
    // Dividing by a zero peak would turn the silence into NaN.
    if (largest <= 0.0f) return;
    float k = peak / largest;
    for (float& s : buffer)
        s *= k;
}

void Saturate(Buffer& buffer, float drive) {
    // Dividing by this keeps an input of 1 at exactly 1, while quieter samples are lifted towards
    // it.
    float norm = std::tanh(drive);
    for (float& s : buffer)
        s = std::tanh(s * drive) / norm;
}

} // namespace synth
