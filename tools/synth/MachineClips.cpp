// The vehicles' and the railway's signals and machinery: the car horn, the crane's hydraulic
// motor (a loop) and the level-crossing bell.

#include "tools/synth/Clips.h"
#include "tools/synth/Envelope.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Instruments.h"
#include "tools/synth/Mixing.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Oscillator.h"

#include <cmath>

namespace synth {

Buffer RenderHorn() {
    // A car's twin horn: two reed tones a major third apart (about 410 and 515 Hz), square-ish
    // and nasal, through a band-pass like the horn's small trumpet.
    const double held = 0.42;
    const Adsr env{.attack = 0.012, .decay = 0.05, .sustain = 0.9, .release = 0.06};
    Buffer out(Samples(env.Length(held)));
    Oscillator low(Wave::Square, 0.45), high(Wave::Square, 0.4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = Seconds(i);
        double v = 0.55 * low.Next(410.0) + 0.45 * high.Next(515.0);
        out[i] = static_cast<float>(v * env.At(t, held));
    }
    Filter(out, Biquad::BandPass(900.0, 0.7));
    Filter(out, Biquad::HighPass(250.0));
    Saturate(out, 1.5f);
    FadeEdges(out, 0.0005, 0.02);
    Normalise(out, 0.8f);
    return out;
}

Buffer RenderCraneMotor() {
    // A hydraulic pump under load: a 90 Hz motor hum with its harmonics, the pump's whine at
    // 720 Hz and a hiss of oil through the valves. Every tone has a whole number of cycles in
    // the one-second loop, and the hiss is filtered around the loop, so it repeats without a
    // seam.
    const std::size_t n = Samples(1.0);
    Buffer hiss = WhiteNoise(n, 0xC7A);
    FilterLooped(hiss, Biquad::BandPass(2400.0, 0.9));
    FilterLooped(hiss, Biquad::HighPass(800.0));
    Normalise(hiss, 1.0f);
    Buffer out(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = Seconds(i);
        double hum = std::sin(kTwoPi * 90.0 * t) + 0.5 * std::sin(kTwoPi * 180.0 * t) +
                     0.3 * std::sin(kTwoPi * 270.0 * t);
        // The pump's pistons beat at 6 Hz against the load.
        double whine = 0.35 * std::sin(kTwoPi * 720.0 * t) * (0.8 + 0.2 * std::sin(kTwoPi * 6.0 * t));
        out[i] = static_cast<float>(0.5 * hum + whine + 0.18 * hiss[i]);
    }
    FilterLooped(out, Biquad::LowPass(3500.0));
    Saturate(out, 1.3f);
    Normalise(out, 0.7f);
    return out;
}

Buffer RenderTrainBell() {
    // A level-crossing bell: four strikes 0.3 s apart of a bright struck bell (an inharmonic
    // FM chime near A5), each ringing into the next.
    Buffer out(Samples(1.6));
    for (int k = 0; k < 4; ++k) {
        double start = 0.3 * k;
        Buffer strike = Chime(NoteHz(81), Seconds(out.size()) - start, 0.28, 2.2, 2.76);
        MixInto(out, strike, Samples(start), 0.6f, false);
    }
    Filter(out, Biquad::HighPass(300.0));
    FadeEdges(out, 0.0005, 0.12);
    Normalise(out, 0.8f);
    return out;
}

} // namespace synth
