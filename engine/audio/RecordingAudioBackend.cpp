/*
 * Appends each play to a list in call order, stamped with the frame, a running number and the mute
 * state, and searches that list by exact clip name.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace scoop {

void RecordingAudioBackend::PlayOneShot(const AudioClip& clip, float volumeScale, float pitch) {
    // Muted plays are recorded too, so a test that cares must look at the flag.
    plays.push_back({clip.Name(), volumeScale, pitch, frame, nextSequence++, muted});
}

std::vector<AudioPlay> RecordingAudioBackend::PlaysOf(std::string_view clipName) const {
    std::vector<AudioPlay> result;
    for (const auto& play : plays) {
        if (play.clipName == clipName) result.push_back(play);
    }
    return result;
}

int RecordingAudioBackend::CountOf(std::string_view clipName) const {
    int count = 0;
    for (const auto& play : plays) {
        if (play.clipName == clipName) ++count;
    }
    return count;
}

}  // namespace scoop
