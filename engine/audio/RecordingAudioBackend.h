#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace scoop {

// One PlayOneShot call as the game made it; the values are not clamped.
struct AudioPlay {
    std::string clipName;
    float volumeScale = 0.0f;
    float pitch = 0.0f;
    std::uint64_t frame = 0;     // Update() calls before the play
    std::uint64_t sequence = 0;  // 0 for the first play, counting across Clear()
    bool muted = false;          // the backend was muted at the time
};

// A looping voice as the game started it, with its latest level and pitch.
struct AudioLoop {
    std::string clipName;
    float volumeScale = 0.0f;
    float pitch = 0.0f;
    std::uint64_t startFrame = 0;
    bool playing = true;  // false once stopped
};

// Remembers every play so tests can assert what played, when, at which volume and pitch.
class RecordingAudioBackend final : public AudioBackend {
public:
    void PlayOneShot(const AudioClip& clip, float volumeScale, float pitch) override;
    std::uint32_t StartLoop(const AudioClip& clip, float volumeScale, float pitch) override;
    void SetLoop(std::uint32_t voice, float volumeScale, float pitch) override;
    void StopLoop(std::uint32_t voice) override;
    void SetMuted(bool value) override { muted = value; }
    bool IsMuted() const override { return muted; }
    void Update() override { ++frame; }

    const std::vector<AudioPlay>& Plays() const { return plays; }
    std::vector<AudioPlay> PlaysOf(std::string_view clipName) const;
    int CountOf(std::string_view clipName) const;
    std::uint64_t Frame() const { return frame; }
    // Every loop started, the voice with id k at index k - 1.
    const std::vector<AudioLoop>& Loops() const { return loops; }
    // The loops of a clip that play now.
    std::vector<AudioLoop> PlayingLoopsOf(std::string_view clipName) const;
    // Forgets the plays so far; frame and sequence keep counting.
    void Clear() { plays.clear(); }

private:
    std::vector<AudioPlay> plays;
    std::vector<AudioLoop> loops;
    std::uint64_t frame = 0;
    std::uint64_t nextSequence = 0;
    bool muted = false;
};

}  // namespace scoop
