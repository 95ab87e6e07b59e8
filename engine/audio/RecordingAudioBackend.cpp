/*
 * Keeps one-shots and loops in two separate lists, each entry stamped with the current frame, and
 * the query methods return copies filtered by clip name.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace scoop {

void RecordingAudioBackend::PlayOneShot(const AudioClip& clip, float volumeScale, float pitch) {
    // Muted plays are recorded as well, so CountOf and PlaysOf include them.
    plays.push_back({clip.Name(), volumeScale, pitch, frame, nextSequence++, muted});
}

std::uint32_t RecordingAudioBackend::StartLoop(const AudioClip& clip, float volumeScale, float pitch) {
    loops.push_back({clip.Name(), volumeScale, pitch, frame, true});
    // The id is the new list size: the first loop gets 1, and 0 is never a voice. Loops are never
    // erased, so older ids stay valid.
    return static_cast<std::uint32_t>(loops.size());
}

void RecordingAudioBackend::SetLoop(std::uint32_t voice, float volumeScale, float pitch) {
    // A stopped loop is left alone too, so it keeps the last volume and pitch it had while
    // playing.
    if (voice == 0 || voice > loops.size() || !loops[voice - 1].playing) return;
    loops[voice - 1].volumeScale = volumeScale;
    loops[voice - 1].pitch = pitch;
}

void RecordingAudioBackend::StopLoop(std::uint32_t voice) {
    if (voice == 0 || voice > loops.size()) return;
    loops[voice - 1].playing = false;
}

std::vector<AudioLoop> RecordingAudioBackend::PlayingLoopsOf(std::string_view clipName) const {
    std::vector<AudioLoop> result;
    for (const auto& loop : loops) {
        if (loop.playing && loop.clipName == clipName) result.push_back(loop);
    }
    return result;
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
