#include "tools/sfx/SoundEffects.h"

#include "tools/sfx/Instruments.h"
#include "tools/sfx/SfxBuffer.h"

namespace scoop::sfx {
namespace {

// Every effect is scaled to the same peak so their relative loudness is set by the game's
// volume scales, not by how each recipe happens to sum.
constexpr double kPeak = 0.85;

// Picking up trash: a soft thud under a quick upward blip.
std::vector<std::int16_t> GetTrash() {
    SfxBuffer b(0.18, 0x1234567u);
    b.Add({.start = 0.0, .length = 0.05, .wave = Wave::Noise, .amplitude = 0.35, .attack = 0.001,
           .decayPower = 3, .lowpass = 0.12});
    b.Add({.start = 0.0, .length = 0.13, .freqStart = 260.0, .freqEnd = 720.0, .wave = Wave::Triangle,
           .amplitude = 0.6, .attack = 0.004, .decayPower = 2});
    b.Add({.start = 0.06, .length = 0.08, .freqStart = 1100.0, .freqEnd = 1250.0, .amplitude = 0.22,
           .attack = 0.002, .decayPower = 3});
    b.Normalize(kPeak);
    return b.ToPcm16();
}

// Money: a two-note coin ding, the second note ringing out with bright overtones.
std::vector<std::int16_t> MoneySound() {
    SfxBuffer b(0.5);
    b.Add({.start = 0.0, .length = 0.08, .freqStart = kB5, .freqEnd = kB5, .amplitude = 0.4, .attack = 0.002,
           .decayPower = 1});
    b.Add({.start = 0.0, .length = 0.08, .freqStart = kB5, .freqEnd = kB5, .wave = Wave::Square,
           .amplitude = 0.12, .attack = 0.002, .decayPower = 1, .lowpass = 0.3});
    b.Add({.start = 0.07, .length = 0.43, .freqStart = kE6, .freqEnd = kE6, .amplitude = 0.45, .attack = 0.002,
           .decayPower = 3});
    b.Add({.start = 0.07, .length = 0.25, .freqStart = 2.0 * kE6, .freqEnd = 2.0 * kE6, .amplitude = 0.15,
           .attack = 0.002, .decayPower = 3});
    b.Add({.start = 0.07, .length = 0.15, .freqStart = 3.0 * kE6, .freqEnd = 3.0 * kE6, .amplitude = 0.06,
           .attack = 0.002, .decayPower = 3});
    b.Normalize(kPeak);
    return b.ToPcm16();
}

// Opening a chest: a lid thump, then a rising bell arpeggio.
std::vector<std::int16_t> ChestSound() {
    SfxBuffer b(0.9, 0xC0FFEEu);
    b.Add({.start = 0.0, .length = 0.07, .wave = Wave::Noise, .amplitude = 0.3, .attack = 0.002,
           .decayPower = 2, .lowpass = 0.08});
    const double notes[] = {kG5, kC6, kE6, kG6};
    for (int i = 0; i < 4; ++i) Bell(b, 0.04 + 0.08 * i, notes[i], 0.32, 0.86 - 0.08 * i);
    b.Normalize(kPeak);
    return b.ToPcm16();
}

// Level complete: three quick rising notes, then a held chord.
std::vector<std::int16_t> CompleteLevelSound() {
    SfxBuffer b(1.05);
    Brass(b, 0.00, 0.12, kC5, 0.4, 1, 0.0);
    Brass(b, 0.13, 0.12, kE5, 0.4, 1, 0.0);
    Brass(b, 0.26, 0.12, kG5, 0.4, 1, 0.0);
    Brass(b, 0.39, 0.66, kC6, 0.45, 1, 0.006);
    Brass(b, 0.39, 0.66, kG5, 0.25, 1, 0.0);
    Brass(b, 0.39, 0.66, kE5, 0.2, 1, 0.0);
    Bell(b, 0.39, kC7, 0.12, 0.5);
    b.Normalize(kPeak);
    return b.ToPcm16();
}

// An upgrade: a pulsing upward sweep that ends in a sparkle.
std::vector<std::int16_t> UpdateSound() {
    SfxBuffer b(0.62);
    b.Add({.start = 0.0, .length = 0.5, .freqStart = 220.0, .freqEnd = 1320.0, .wave = Wave::Square,
           .amplitude = 0.35, .attack = 0.02, .decayPower = 1, .lowpass = 0.2, .tremoloRate = 18.0,
           .tremoloDepth = 0.5});
    b.Add({.start = 0.0, .length = 0.5, .freqStart = 440.0, .freqEnd = 2640.0, .amplitude = 0.2, .attack = 0.02,
           .decayPower = 1, .tremoloRate = 18.0, .tremoloDepth = 0.5});
    Bell(b, 0.42, 1760.0, 0.25, 0.2);
    Bell(b, 0.47, 2349.32, 0.2, 0.15);
    b.Normalize(kPeak);
    return b.ToPcm16();
}

}  // namespace

std::vector<SoundEffect> RenderAll() {
    std::vector<SoundEffect> all = {
        {"GetTrash", GetTrash()},       {"MoneySound", MoneySound()},
        {"ChestSound", ChestSound()},   {"CompleteLevelSound", CompleteLevelSound()},
        {"UpdateSound", UpdateSound()},
    };
    for (auto* more : {&FeedbackSounds, &LoopSounds}) {
        for (SoundEffect& e : (*more)()) all.push_back(std::move(e));
    }
    return all;
}

}  // namespace scoop::sfx
