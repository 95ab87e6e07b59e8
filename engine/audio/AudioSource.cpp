/*
 * Keeps the process-wide backend and clip library in function-local statics, made on first use,
 * and plays sources through them. A play passes the source's own checks, looks up its clip by
 * name, then reaches the backend with the two volumes multiplied. The backend slot is never left
 * null, so Backend() dereferences it unchecked.
 */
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

std::unique_ptr<AudioClipLibrary>& ClipSlot() {
    static std::unique_ptr<AudioClipLibrary> clips;
    return clips;
}

}  // namespace

AudioBackend& Audio::Backend() { return *BackendSlot(); }

std::unique_ptr<AudioBackend> Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    // The parameter now holds the old backend, so ownership passes to the caller.
    std::swap(backend, BackendSlot());
    return backend;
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

}  // namespace scoop
