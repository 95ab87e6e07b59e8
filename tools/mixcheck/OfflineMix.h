#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"

namespace scoop::mixcheck {

// What one frame's loops were doing: their clip, level and pitch, for those that played.
struct LoopFrame {
    struct Voice {
        std::string clip;
        float volumeScale;
        float pitch;
    };
    std::vector<Voice> voices;
};

// The level of one sound as it was heard.
struct Heard {
    bool loop = false;
    int plays = 0;          // one-shots started (a loop counts none)
    float gain = 0.0f;      // the largest volume scale it was played at
    double peak = 0.0;      // full scale 1, its clip's peak times its gain
    double rmsDb = -120.0;  // its clip's RMS at that gain, over the clip's sounding part
};

// The game's sounds mixed again offline, mono at kRate, from what the recording backend
// heard: one-shots at their frame, volume and pitch, loops at each frame's level and pitch.
// Clips come from Audio::Clips().
class OfflineMix {
public:
    static constexpr int kRate = 22050;

    OfflineMix(const std::vector<AudioPlay>& plays, const std::vector<LoopFrame>& loops,
               double framesPerSecond);

    const std::vector<float>& Loops() const { return loopsTrack; }
    const std::vector<float>& OneShots() const { return shotsTrack; }
    std::vector<float> Both() const;
    const std::map<std::string, Heard>& Sounds() const { return sounds; }

    static double Peak(const std::vector<float>& samples);
    static double RmsDb(const std::vector<float>& samples);
    // The RMS of each window of `seconds` that holds any sound, in dBFS, sorted.
    static std::vector<double> WindowsDb(const std::vector<float>& samples, double seconds);

private:
    void AddOneShot(const AudioPlay& play, double framesPerSecond);

    std::vector<float> loopsTrack;
    std::vector<float> shotsTrack;
    std::map<std::string, Heard> sounds;
};

}  // namespace scoop::mixcheck
