/*
 * Renders voices into a buffer of doubles and turns the mix into 16-bit samples. Add sums each
 * voice in, computing its wave, smoothing, envelope and tremolo sample by sample. MakeLoop or
 * WrapTail then shortens the mix for looping, and Normalize comes after them because both change
 * sample levels. ToPcm16 goes last and clips whatever still exceeds full scale.
 */
#include "tools/sfx/SfxBuffer.h"

#include <algorithm>
#include <cmath>

namespace scoop::sfx {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Plain multiplication stands in for std::pow, whose rounding may vary between libraries. Exponent
// 0 gives 1, a level that does not fall.
double Power(double base, int exponent) {
    double result = 1.0;
    for (int i = 0; i < exponent; ++i) result *= base;
    return result;
}

// With length 0.1, attack 0.02 and power 2, time 0.06 is halfway down the fall: 0.5 squared is
// 0.25. A zero attack skips the division.
double Envelope(double t, double length, double attack, int decayPower) {
    if (t < 0.0 || t >= length) return 0.0;
    if (t < attack) return t / attack;
    double fall = length - attack;
    return fall > 0.0 ? Power(1.0 - (t - attack) / fall, decayPower) : 0.0;
}

}  // namespace

SfxBuffer::SfxBuffer(double seconds, std::uint32_t noiseSeed, int sampleRate)
    : samples(static_cast<std::size_t>(seconds * sampleRate), 0.0),
      noiseState(noiseSeed ? noiseSeed : 1u),
      rate(sampleRate) {}

double SfxBuffer::Sine(double cycles) {
    double y = cycles - std::floor(cycles) - 0.5;  // in [-0.5, 0.5); sin(2 pi y) = -sin(2 pi cycles)
    // Folds the outer quarters inward, where the sine has the same value: 0.1 cycles gives y =
    // -0.4, folded to -0.1.
    if (y > 0.25) y = 0.5 - y;
    if (y < -0.25) y = -0.5 - y;
    double a = 2.0 * kPi * y;  // in [-pi/2, pi/2], where the series below is within 6e-8
    double a2 = a * a;
    double series =
        a * (1.0 - a2 / 6.0 * (1.0 - a2 / 20.0 * (1.0 - a2 / 42.0 * (1.0 - a2 / 72.0 * (1.0 - a2 / 110.0)))));
    return -series;
}

double SfxBuffer::NextNoise() {
    // xorshift32: a fixed sequence for a fixed seed on every platform.
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    return static_cast<double>(noiseState) / 2147483648.0 - 1.0;
}

void SfxBuffer::Add(const Voice& voice) {
    const double dt = 1.0 / rate;
    auto first = static_cast<std::size_t>(voice.start * rate);
    auto count = static_cast<std::size_t>(voice.length * rate);
    double phase = 0.0;
    double smoothed = 0.0;
    // A voice running past the buffer's end is cut off there.
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        double progress = t / voice.length;
        double freq = voice.freqStart + (voice.freqEnd - voice.freqStart) * progress;
        if (voice.vibratoDepth > 0.0) freq *= 1.0 + voice.vibratoDepth * Sine(voice.vibratoRate * t);

        double raw = 0.0;
        switch (voice.wave) {
            case Wave::Sine: raw = Sine(phase); break;
            case Wave::Square: raw = phase - std::floor(phase) < 0.5 ? 1.0 : -1.0; break;
            case Wave::Triangle: {
                double x = phase - std::floor(phase);
                raw = x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
                break;
            }
            case Wave::Noise: raw = NextNoise(); break;
        }
        // Phase is accumulated rather than computed as freq * t, so glides and vibrato bend the
        // pitch without jumps in the wave.
        phase += freq * dt;
        smoothed += voice.lowpass * (raw - smoothed);

        double level = voice.amplitude * Envelope(t, voice.length, voice.attack, voice.decayPower);
        // The factor swings between 1 and 1 - tremoloDepth: depth 0.5 moves the level between full
        // and half.
        if (voice.tremoloDepth > 0.0) level *= 1.0 - voice.tremoloDepth * 0.5 * (1.0 - Sine(voice.tremoloRate * t));
        samples[first + i] += level * smoothed;
    }
}

void SfxBuffer::Normalize(double peak) {
    double loudest = 0.0;
    for (double s : samples) loudest = std::max(loudest, std::fabs(s));
    // A silent mix stays as it is, avoiding a division by zero.
    if (loudest <= 0.0) return;
    double scale = peak / loudest;
    for (double& s : samples) s *= scale;
}

void SfxBuffer::MakeLoop(double seconds) {
    auto fade = static_cast<std::size_t>(seconds * rate);
    if (fade == 0 || fade * 2 > samples.size()) return;
    const std::size_t length = samples.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        double w = static_cast<double>(i) / static_cast<double>(fade);
        // At i = 0 the head is wholly the sample that followed the new last one, so the seam is
        // continuous.
        samples[i] = samples[i] * w + samples[length + i] * (1.0 - w);
    }
    samples.resize(length);
}

void SfxBuffer::WrapTail(double seconds) {
    auto length = static_cast<std::size_t>(seconds * rate);
    if (length == 0 || length >= samples.size()) return;
    // The modulo wraps a tail longer than the loop round again.
    for (std::size_t i = length; i < samples.size(); ++i) samples[(i - length) % length] += samples[i];
    samples.resize(length);
}

std::vector<std::int16_t> SfxBuffer::ToPcm16() const {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Without the clamp, a sample beyond 1.0 could overflow 16 bits.
        double clamped = std::clamp(samples[i], -1.0, 1.0);
        pcm[i] = static_cast<std::int16_t>(std::floor(clamped * 32767.0 + 0.5));
    }
    return pcm;
}

}  // namespace scoop::sfx
