#pragma once

#include "engine/audio/AudioBackend.h"

namespace scoop {

// Plays nothing: for headless runs and when no audio device opens.
class NullAudioBackend final : public AudioBackend {
public:
    void PlayOneShot(const AudioClip&, float, float) override {}
    void SetMuted(bool value) override { muted = value; }
    bool IsMuted() const override { return muted; }

private:
    bool muted = false;
};

}  // namespace scoop
