#pragma once

#include <cstdint>
#include <vector>

namespace scoop::sfx {

enum class Wave { Sine, Square, Triangle, Noise };

// One sound layer: a wave whose frequency glides linearly from freqStart to freqEnd, shaped by
// a linear attack and a (1 - t)^decayPower fall to silence at the end of its length.
struct Voice {
    double start = 0.0;   // seconds
    double length = 0.1;  // seconds, attack included
    double freqStart = 440.0;
    double freqEnd = 440.0;
    Wave wave = Wave::Sine;
    double amplitude = 0.5;
    double attack = 0.005;  // seconds
    int decayPower = 2;     // 0 with attack 0: a steady level for the whole length (loops)
    double lowpass = 1.0;  // one-pole smoothing per sample; 1 leaves the wave as it is
    double vibratoRate = 0.0;  // Hz
    double vibratoDepth = 0.0;  // fraction of the frequency
    double tremoloRate = 0.0;   // Hz
    double tremoloDepth = 0.0;  // fraction of the amplitude
};

// A mono mix at a sample rate (kSampleRate unless given) built from voices. Only +, -, *, / and
// floor are used, so a render gives the same bytes with any C library.
class SfxBuffer {
public:
    static constexpr int kSampleRate = 22050;

    explicit SfxBuffer(double seconds, std::uint32_t noiseSeed = 0x9E3779B9u, int sampleRate = kSampleRate);

    void Add(const Voice& voice);
    // Scales the mix so its loudest sample has magnitude peak.
    void Normalize(double peak);
    // Turns the mix into a seamless loop of its length less `seconds`: that much of its tail is
    // faded into its head, so the loop's end runs on into its start without a click.
    void MakeLoop(double seconds);
    // Turns the mix into a loop of `seconds` by adding whatever rings on past that length onto
    // its start, as the next time round would hear it: for music, whose notes overlap the loop's
    // end and whose downbeat must not be faded.
    void WrapTail(double seconds);
    std::vector<std::int16_t> ToPcm16() const;
    int SampleRate() const { return rate; }

    // sin(2 pi cycles) from a polynomial, independent of the C library's sin.
    static double Sine(double cycles);

private:
    double NextNoise();

    std::vector<double> samples;
    std::uint32_t noiseState;
    int rate;
};

}  // namespace scoop::sfx
