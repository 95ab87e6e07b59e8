/*
 * Tries to open OpenAL and moves the resulting backend into Audio; on failure the reason is logged
 * and the backend already set stays in use.
 */
#include "app/AudioDevice.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Debug.h"

namespace scoop {

bool AudioDevice::Open() {
    std::string error;
    auto backend = OpenAlAudioBackend::Open(error);
    if (!backend) {
        Debug::Log("No audio device (" + error + "); the game plays silently");
        return false;
    }
    Audio::SetBackend(std::move(backend));
    return true;
}

}  // namespace scoop
