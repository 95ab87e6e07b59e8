#pragma once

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

    // Silences all output, including sounds already playing, until unmuted.
    virtual void SetMuted(bool muted) = 0;
    virtual bool IsMuted() const = 0;

    // Once a frame, after the game's hooks have run.
    virtual void Update() {}
};

}  // namespace scoop
