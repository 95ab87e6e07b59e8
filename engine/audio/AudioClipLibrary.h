#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace scoop {

// Clips by name from one folder (<folder>/<name>.wav), each read once on first request.
// A clip stays at the same address for the library's life, so components may hold a pointer
// to it as long as the library outlives them.
class AudioClipLibrary {
public:
    explicit AudioClipLibrary(std::filesystem::path folder);
    AudioClipLibrary(const AudioClipLibrary&) = delete;
    AudioClipLibrary& operator=(const AudioClipLibrary&) = delete;

    // The game's sounds: Paths::ContentPath() / "sounds".
    static std::filesystem::path DefaultFolder();

    // The clip, or nullptr when the name is not a plain file name or its file is missing or
    // broken. A failure is remembered (the disk is not read again for that name), logged once,
    // and its message written to *error on every call when error is given.
    const AudioClip* Get(const std::string& name, std::string* error = nullptr);

    const std::filesystem::path& Folder() const { return folder; }

private:
    struct Entry {
        std::unique_ptr<AudioClip> clip;
        std::string error;
    };

    std::filesystem::path folder;
    std::map<std::string, Entry, std::less<>> entries;
};

}  // namespace scoop
