// The synthesiser's voices: small functions that render one note or one drum hit from rest
// into its own buffer, for the recipes to place and mix. Frequencies in Hz, times in seconds.
#pragma once

#include "tools/synth/Dsp.h"

#include <cstdint>

namespace synth {

/// A struck, bell-like tone from two-operator FM: `ratio` is the modulator's frequency over the
/// carrier's (whole numbers sound like a keyboard, 3.5 or 4 like glass), `index` the brightness
/// of the strike (0 is a pure sine), `tau` the decay time constant.
Buffer Chime(double hz, double seconds, double tau, double index, double ratio);

/// A soft kick drum: a sine that sweeps down from about 140 Hz to 48 Hz as it decays.
Buffer Kick();
/// A light snare: band-passed noise over a short 190 Hz body.
Buffer Snare(std::uint32_t seed);
/// A closed hi-hat: high-passed noise with decay `tau`.
Buffer HiHat(double tau, std::uint32_t seed);

/// A warm sustained pad note (two detuned saws through a low-pass), held for `held` seconds.
Buffer PadNote(double hz, double held);
/// A round bass note (triangle with a little saw, low-passed), held for `held` seconds.
Buffer BassNote(double hz, double held);

} // namespace synth
