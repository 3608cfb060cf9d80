// Putting sounds together: mixing one buffer into another (optionally around a loop),
// looped echoes, edge fades and level normalisation.
#pragma once

#include "tools/synth/Dsp.h"

#include <cstddef>

namespace synth {

/// Adds `src * gain` into `dst` starting at sample `offset`. With `wrap` the part that runs
/// past the end continues at the start (notes ringing over a loop's seam); without it, it
/// is cut and `dst` is not grown.
void MixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain, bool wrap);

/// Adds decaying copies of a loop to itself, each `delay` samples later than the one before
/// and `feedback` times as loud, wrapping around the loop.
void LoopedEcho(Buffer& loop, std::size_t delay, float feedback, int taps);

/// Short linear fades at the start and end (seconds) so one-shot sounds start and stop on zero.
void FadeEdges(Buffer& buffer, double fadeIn, double fadeOut);

/// Scales the buffer so its largest magnitude equals `peak` (0..1). A silent buffer stays silent.
void Normalise(Buffer& buffer, float peak);

/// Gentle saturation (tanh) with a drive factor; keeps shapes rounded instead of clipping.
void Saturate(Buffer& buffer, float drive);

} // namespace synth
