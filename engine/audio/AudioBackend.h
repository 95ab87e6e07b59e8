#pragma once

#include <cstdint>

namespace scoop {

class AudioClip;

// Where one-shot sounds go: an audio device, a recorder for tests, or nothing. Used from the
// main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip once, overlapping whatever already plays. volumeScale multiplies the
    // clip's level (1 = as recorded); pitch scales speed and pitch together (1 = as recorded).
    virtual void PlayOneShot(const AudioClip& clip, float volumeScale, float pitch) = 0;

    // A looping voice: the clip plays round and round until StopLoop, and its level and pitch
    // may change while it plays (an engine's hum, music). Returns the voice's id, 0 when
    // nothing plays (no device, no free voice); 0 is ignored by SetLoop and StopLoop, as is an
    // id this backend never gave or has stopped already.
    virtual std::uint32_t StartLoop(const AudioClip& /*clip*/, float /*volumeScale*/, float /*pitch*/) {
        return 0;
    }
    virtual void SetLoop(std::uint32_t /*voice*/, float /*volumeScale*/, float /*pitch*/) {}
    virtual void StopLoop(std::uint32_t /*voice*/) {}

    // Silences all output, including sounds already playing, until unmuted.
    virtual void SetMuted(bool muted) = 0;
    virtual bool IsMuted() const = 0;

    // Once a frame, after the game's hooks have run.
    virtual void Update() {}
};

}  // namespace scoop
