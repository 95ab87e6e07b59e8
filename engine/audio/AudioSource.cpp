#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/scene/Node.h"

namespace scoop {
namespace {

std::unique_ptr<AudioBackend>& BackendSlot() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    return backend;
}

std::uint64_t& GenerationSlot() {
    static std::uint64_t generation = 0;
    return generation;
}

std::unique_ptr<AudioClipLibrary>& ClipSlot() {
    static std::unique_ptr<AudioClipLibrary> clips;
    return clips;
}

}  // namespace

AudioBackend& Audio::Backend() { return *BackendSlot(); }

std::unique_ptr<AudioBackend> Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    std::swap(backend, BackendSlot());
    ++GenerationSlot();
    return backend;
}

std::uint64_t Audio::BackendGeneration() {
    return GenerationSlot();
}

AudioClipLibrary& Audio::Clips() {
    auto& slot = ClipSlot();
    if (!slot) slot = std::make_unique<AudioClipLibrary>(AudioClipLibrary::DefaultFolder());
    return *slot;
}

// Frees the cached clips, which ends the life of pointers from Get(); the next Clips() builds a
// new library.
void Audio::ResetClips() { ClipSlot().reset(); }

void AudioSource::PlayOneShot(float volumeScale) {
    if (!IsActiveAndEnabled() || mute || clip.empty()) return;
    // The library logs a missing clip once; the play is skipped.
    const AudioClip* c = Audio::Clips().Get(clip);
    if (!c) return;
    Audio::Backend().PlayOneShot(*c, volumeScale * volume, pitch);
}

// Started at the end of the frame, not here: a loaded source comes on before its fields are read.
void AudioSource::OnEnable() {
    started = false;
}

void AudioSource::StartVoice() {
    started = true;
    voice = 0;
    voiceBackend = Audio::BackendGeneration();
    if (clip.empty()) return;
    const AudioClip* c = Audio::Clips().Get(clip);
    if (!c) return;
    voice = Audio::Backend().StartLoop(*c, LoopVolume(), pitch);
    sentVolume = LoopVolume();
    sentPitch = pitch;
}

void AudioSource::LateUpdate() {
    if (!loop) return;
    // Another backend came (a device opened after the scene): the loop goes on there; the old
    // backend's voices went with it.
    if (!started || voiceBackend != Audio::BackendGeneration()) StartVoice();
    if (voice == 0 || (LoopVolume() == sentVolume && pitch == sentPitch)) return;
    sentVolume = LoopVolume();
    sentPitch = pitch;
    Audio::Backend().SetLoop(voice, sentVolume, sentPitch);
}

void AudioSource::StopVoice() {
    if (voice != 0 && voiceBackend == Audio::BackendGeneration()) Audio::Backend().StopLoop(voice);
    voice = 0;
    started = false;
}

void AudioSource::OnDisable() {
    StopVoice();
}

void AudioSource::OnDestroy() {
    StopVoice();
}

}  // namespace scoop
