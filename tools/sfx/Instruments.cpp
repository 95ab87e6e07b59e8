/*
 * Builds simple instrument tones by layering voices into a caller's SfxBuffer. Each function sets
 * pitch, envelope and filtering, then calls SfxBuffer::Add, which sums into what is already there,
 * so calls may overlap in time. The sum can pass 1.0 here; callers scale the finished mix with
 * Normalize.
 */
#include "tools/sfx/Instruments.h"

namespace scoop::sfx {

void Bell(SfxBuffer& b, double start, double freq, double amplitude, double length) {
    struct Partial {
        double ratio, level, lengthScale;
    };
    const Partial partials[] = {{1.0, 1.0, 1.0}, {2.76, 0.35, 0.5}, {5.4, 0.15, 0.25}};
    for (const Partial& p : partials) {
        double f = freq * p.ratio;
        // At 22050 Hz the limit is 9922.5 Hz: a bell at 2093 Hz keeps its 5777 Hz partial but
        // loses the one at 11302 Hz.
        if (f > 0.45 * b.SampleRate()) continue;
        b.Add({.start = start,
               .length = length * p.lengthScale,
               .freqStart = f,
               .freqEnd = f,
               .amplitude = amplitude * p.level,
               .attack = 0.002,
               .decayPower = 3});
    }
}

void Brass(SfxBuffer& b, double start, double length, double freq, double amplitude, int decayPower,
           double vibrato) {
    b.Add({.start = start,
           .length = length,
           .freqStart = freq,
           .freqEnd = freq,
           .wave = Wave::Square,
           .amplitude = amplitude * 0.6,
           .attack = 0.012,
           .decayPower = decayPower,
           .lowpass = 0.25,
           .vibratoRate = 5.5,
           .vibratoDepth = vibrato});
    // Same pitch, start and vibrato as the square, so the two layers' phases advance together.
    b.Add({.start = start,
           .length = length,
           .freqStart = freq,
           .freqEnd = freq,
           .amplitude = amplitude,
           .attack = 0.012,
           .decayPower = decayPower,
           .vibratoRate = 5.5,
           .vibratoDepth = vibrato});
}

void Pluck(SfxBuffer& b, double start, double freq, double amplitude, double length) {
    b.Add({.start = start,
           .length = length,
           .freqStart = freq,
           .freqEnd = freq,
           .amplitude = amplitude,
           .attack = 0.004,
           .decayPower = 4});
    // The octave gets the same ceiling as Bell's partials; above it only the fundamental sounds.
    if (2.0 * freq < 0.45 * b.SampleRate()) {
        b.Add({.start = start,
               .length = length * 0.4,
               .freqStart = 2.0 * freq,
               .freqEnd = 2.0 * freq,
               .amplitude = amplitude * 0.3,
               .attack = 0.002,
               .decayPower = 4});
    }
}

void Pad(SfxBuffer& b, double start, double length, double freq, double amplitude) {
    b.Add({.start = start,
           .length = length,
           .freqStart = freq,
           .freqEnd = freq,
           .amplitude = amplitude,
           .attack = length * 0.25,
           .decayPower = 1});
    // The 1.003 ratio sets the beat: at 261.63 Hz the layers differ by about 0.78 Hz, one swell
    // every 1.3 seconds.
    b.Add({.start = start,
           .length = length,
           .freqStart = freq * 1.003,
           .freqEnd = freq * 1.003,
           .wave = Wave::Triangle,
           .amplitude = amplitude * 0.5,
           .attack = length * 0.3,
           .decayPower = 1,
           .lowpass = 0.3});
}

// Noise ignores frequency, so none is set. It draws on the buffer's one generator, so reordering
// noise voices changes the rendered samples.
void Burst(SfxBuffer& b, double start, double length, double amplitude, double lowpass, int decayPower) {
    b.Add({.start = start,
           .length = length,
           .wave = Wave::Noise,
           .amplitude = amplitude,
           .attack = 0.002,
           .decayPower = decayPower,
           .lowpass = lowpass});
}

}  // namespace scoop::sfx
