#pragma once

#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"

namespace scoop {

class AudioBackend;
class AudioClipLibrary;

// The process's audio output: the backend the app chose (OpenAL, or silent) and the clips
// from content/sounds. Headless runs and tests use the null or the recording backend.
class Audio {
public:
    static AudioBackend& Backend();
    // Returns the previous backend; nullptr puts back the silent one.
    static std::unique_ptr<AudioBackend> SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioClipLibrary& Clips();
    // Forget cached clips (a test pointed the content folder elsewhere).
    static void ResetClips();
};

// Plays its clip once per request at a volume scale and its pitch. Silent while its node is
// not active in the hierarchy or the component is disabled.
class AudioSource : public Behaviour {
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;

    void PlayOneShot(float volumeScale = 1.0f);
    void Play() { PlayOneShot(1.0f); }
};

}  // namespace scoop
