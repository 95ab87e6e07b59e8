/*
 * Turns clip names into loaded sounds through a map that keeps failures beside successes. A first
 * request checks the name, reads the WAV and stores the outcome. Later requests for that name use
 * the stored entry, so a remembered failure still fills the caller's error string.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Paths.h"

namespace scoop {
namespace {

// Names come from scene files; keep them from reaching outside the sounds folder.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // An embedded NUL would end the path early once the system reads it as a C string.
    return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

AudioClipLibrary::AudioClipLibrary(std::filesystem::path folder) : folder(std::move(folder)) {}

std::filesystem::path AudioClipLibrary::DefaultFolder() { return Paths::ContentPath() / "sounds"; }

const AudioClip* AudioClipLibrary::Get(const std::string& name, std::string* error) {
    auto found = entries.find(name);
    if (found == entries.end()) {
        Entry entry;
        if (!IsPlainName(name)) {
            entry.error = "Audio clip name \"" + name + "\" is not a plain file name";
        } else {
            std::string problem;
            std::optional<AudioClip> clip = AudioClip::LoadWav(folder / (name + ".wav"), name, problem);
            if (clip) {
                // The heap object keeps its address when the entry moves into the map, and the
                // move keeps the clip's Id().
                entry.clip = std::make_unique<AudioClip>(std::move(*clip));
            } else {
                entry.error = "Audio clip \"" + name + "\": " + problem;
            }
        }
        if (!entry.clip) Debug::Log(entry.error);
        found = entries.emplace(name, std::move(entry)).first;
    }
    if (!found->second.clip && error) *error = found->second.error;
    return found->second.clip.get();
}

}  // namespace scoop
