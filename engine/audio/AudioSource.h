#pragma once

#include <cstdint>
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
    // Counts SetBackend calls, so a voice started on an earlier backend is never stopped on
    // a later one that happens to use the same id.
    static std::uint64_t BackendGeneration();
};

// Plays its clip once per request at a volume scale and its pitch. Silent while its node is
// not active in the hierarchy or the component is disabled.
//
// A looping source (`loop`) plays its clip round and round for as long as it is active and
// enabled: it starts at the end of the frame in which it comes on and stops when it goes off (so
// the sound switch, which turns off the sound players' parent, silences it), and `volume`,
// `pitch` and `mute` take effect while it plays, at the end of the frame in which they change.
// When the backend is replaced it starts again on the new one.
class AudioSource : public Behaviour {
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool loop = false;

    void PlayOneShot(float volumeScale = 1.0f);
    void Play() { PlayOneShot(1.0f); }
    // The loop plays now (a device took it).
    bool LoopPlaying() const { return voice != 0; }

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float LoopVolume() const { return mute ? 0.0f : volume; }
    void StartVoice();
    void StopVoice();

    std::uint32_t voice = 0;
    bool started = false;            // StartVoice ran since the source last came on
    std::uint64_t voiceBackend = 0;  // Audio::BackendGeneration() when the voice was last asked for
    float sentVolume = 0.0f;
    float sentPitch = 0.0f;
};

}  // namespace scoop
