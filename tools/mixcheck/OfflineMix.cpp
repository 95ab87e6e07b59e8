/*
 * Rebuilds a recorded stretch of play as two mono tracks, one for loops and one for one-shots, and
 * measures them. The constructor does all the mixing: it walks the loop frames, carrying each
 * clip's position from frame to frame, and then adds the one-shots. Both paths read clips through
 * SampleAt and report to Note, which keeps each sound's loudest level. The static functions
 * measure whatever samples they are given, so a caller can compare the tracks separately or
 * summed.
 */
#include "tools/mixcheck/OfflineMix.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"

namespace scoop::mixcheck {
namespace {

// Levels up to 1e-6 return the floor of -120 dB, which is where the formula arrives at that point,
// so silence never becomes minus infinity. A level of 0.5 gives about -6 dB.
double ToDb(double level) {
    return level > 1e-6 ? 20.0 * std::log10(level) : -120.0;
}

// The clip's sample at a fractional frame (first channel), linearly between neighbours.
float SampleAt(const AudioClip& clip, double at) {
    const auto& s = clip.Samples();
    const auto frames = clip.FrameCount();
    const auto i = static_cast<std::size_t>(at);
    // The last frame has no right neighbour and is returned unblended; past the end, or in an
    // empty clip, the result is silence.
    if (i + 1 >= frames) return i < frames ? static_cast<float>(s[i * clip.Channels()]) / 32768.0f : 0.0f;
    const double f = at - static_cast<double>(i);
    const double a = s[i * clip.Channels()], b = s[(i + 1) * clip.Channels()];
    return static_cast<float>((a + (b - a) * f) / 32768.0);
}

// Runs once per one-shot and once per loop voice in each frame. The clip is scanned again only
// when the gain beats the loudest so far, so peak and rmsDb belong to that gain.
void Note(Heard& h, const AudioClip& clip, float gain) {
    ++h.plays;
    if (gain <= h.gain) return;
    h.gain = gain;
    double peak = 0.0, sum = 0.0;
    std::size_t sounding = 0;
    for (std::size_t i = 0; i < clip.FrameCount(); ++i) {
        const double v = std::fabs(SampleAt(clip, static_cast<double>(i)));
        peak = std::max(peak, v);
        // Near-silent samples are left out, so a long quiet tail does not pull the RMS down.
        if (v > 1e-3) {
            sum += v * v;
            ++sounding;
        }
    }
    h.peak = peak * gain;
    h.rmsDb = sounding ? ToDb(std::sqrt(sum / static_cast<double>(sounding)) * gain) : -120.0;
}

}  // namespace

OfflineMix::OfflineMix(const std::vector<AudioPlay>& plays, const std::vector<LoopFrame>& loops,
                       double framesPerSecond) {
    const auto perFrame = static_cast<std::size_t>(kRate / framesPerSecond);
    loopsTrack.assign(perFrame * (loops.size() + 1), 0.0f);
    shotsTrack.assign(loopsTrack.size(), 0.0f);
    std::map<std::string, double> phase;  // each loop's place in its clip, in clip frames
    for (std::size_t f = 0; f < loops.size(); ++f) {
        for (const auto& v : loops[f].voices) {
            const AudioClip* clip = Audio::Clips().Get(v.clip);
            if (!clip || clip->FrameCount() == 0) continue;
            Heard& heard = sounds[v.clip];
            heard.loop = true;
            Note(heard, *clip, v.volumeScale);
            // Note has just counted a play, but a loop is not a one-shot.
            --heard.plays;
            // The position outlives the frame, so a loop continues where it was, also after frames
            // in which it did not play.
            double& at = phase[v.clip];
            // Clip frames per output sample: a 44100 Hz clip at pitch 1 advances by 2.
            const double step = v.pitch * clip->SampleRate() / kRate;
            for (std::size_t k = 0; k < perFrame; ++k) {
                loopsTrack[f * perFrame + k] += v.volumeScale * SampleAt(*clip, at);
                at = std::fmod(at + step, static_cast<double>(clip->FrameCount()));
            }
        }
    }
    for (const AudioPlay& play : plays) AddOneShot(play, framesPerSecond);
}

void OfflineMix::AddOneShot(const AudioPlay& play, double framesPerSecond) {
    const AudioClip* clip = Audio::Clips().Get(play.clipName);
    // At pitch 0 the position would never move and the first sample would fill the rest of the
    // track.
    if (!clip || play.pitch <= 0.0f) return;
    Note(sounds[play.clipName], *clip, play.volumeScale);
    const auto start = static_cast<std::size_t>(static_cast<double>(play.frame) * kRate / framesPerSecond);
    const double step = play.pitch * clip->SampleRate() / kRate;
    for (std::size_t k = 0;; ++k) {
        const double at = static_cast<double>(k) * step;
        // A one-shot ends with its clip or is cut at the end of the track.
        if (at >= static_cast<double>(clip->FrameCount()) || start + k >= shotsTrack.size()) break;
        shotsTrack[start + k] += play.volumeScale * SampleAt(*clip, at);
    }
}

// The sum is not clamped, so Peak can show by how much a mix exceeds full scale.
std::vector<float> OfflineMix::Both() const {
    std::vector<float> out(loopsTrack.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = loopsTrack[i] + shotsTrack[i];
    return out;
}

double OfflineMix::Peak(const std::vector<float>& samples) {
    double peak = 0.0;
    for (float s : samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

double OfflineMix::RmsDb(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? -120.0 : ToDb(std::sqrt(sum / static_cast<double>(samples.size())));
}

std::vector<double> OfflineMix::WindowsDb(const std::vector<float>& samples, double seconds) {
    const auto window = static_cast<std::size_t>(seconds * kRate);
    std::vector<double> out;
    // An incomplete window at the end is dropped. The check for zero matters because i would
    // otherwise never advance.
    for (std::size_t i = 0; window > 0 && i + window <= samples.size(); i += window) {
        double sum = 0.0;
        for (std::size_t k = i; k < i + window; ++k) sum += static_cast<double>(samples[k]) * samples[k];
        const double db = ToDb(std::sqrt(sum / static_cast<double>(window)));
        if (db > -70.0) out.push_back(db);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace scoop::mixcheck
