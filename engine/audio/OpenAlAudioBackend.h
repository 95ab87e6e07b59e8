#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace scoop {

// One-shots through OpenAL Soft on the default output device.
//
// - A fixed pool of sources is created at open. A play takes a free source (neither playing nor
//   paused), searching round-robin from the one after the last used, else stops and reuses the
//   next one in that order, which is the one started longest ago.
// - One buffer per clip, made on its first play and kept until the backend is destroyed; clips
//   must therefore outlive their plays, which holds for clips owned by an AudioClipLibrary.
// - Gain is the volume scale. AL_MAX_GAIN is raised to kMaxVolumeScale so scales above 1 are not
//   clamped to 1; larger scales are clamped to it (OpenAL Soft mixes no louder than +24 dB).
// - Pitch is clamped to at most kMaxPitch (OpenAL Soft's cap). A pitch that is not above 0, or a
//   volume scale that is not above 0, plays nothing and takes no source: such a sound is
//   inaudible, and a stalled source would hold a pool slot.
// - Sources are relative to the listener at the origin: flat, unpanned one-shots.
// - A loop holds its pool source until StopLoop; one-shots never take a source a loop holds, and
//   a loop is refused (id 0) when it would leave no source for one-shots.
// - Muting sets the listener's gain to 0, which also silences sounds already playing.
//
// OpenAL reads its configuration (ALSOFT_CONF, ALSOFT_DRIVERS) once per process, at the first
// device open. The context is made current process-wide, so keep one backend open at a time.
class OpenAlAudioBackend final : public AudioBackend {
public:
    static constexpr int kDefaultVoiceCount = 16;
    static constexpr float kMaxVolumeScale = 16.0f;
    static constexpr float kMaxPitch = 255.0f;

    // What a pool source holds, read back from OpenAL (for tests and debug overlays).
    struct Voice {
        std::string clipName;  // last clip started on it, empty if none yet
        bool playing = false;  // playing or paused
        float gain = 0.0f;
        float pitch = 0.0f;
        bool looping = false;  // held by a loop
    };

    // Opens the default device with a pool of voiceCount sources (at least one; fewer if the
    // device has fewer). On failure returns nullptr and sets error; the caller logs it once and
    // falls back to a NullAudioBackend.
    static std::unique_ptr<OpenAlAudioBackend> Open(std::string& error, int voiceCount = kDefaultVoiceCount);

    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    void PlayOneShot(const AudioClip& clip, float volumeScale, float pitch) override;
    std::uint32_t StartLoop(const AudioClip& clip, float volumeScale, float pitch) override;
    void SetLoop(std::uint32_t voice, float volumeScale, float pitch) override;
    void StopLoop(std::uint32_t voice) override;
    void SetMuted(bool muted) override;
    bool IsMuted() const override { return muted; }

    // Sources of the pool playing or paused now.
    int PlayingCount() const;
    std::vector<Voice> Voices() const;
    // The device OpenAL opened, as it names it.
    const std::string& DeviceName() const;

private:
    struct Impl;
    explicit OpenAlAudioBackend(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl;
    bool muted = false;
};

}  // namespace scoop
