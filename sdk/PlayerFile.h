#pragma once

#include <filesystem>

#include "sdk/SdkJsonFile.h"

namespace scoop {

// The SDK's record of the player on this device, kept apart from the game's save: how much of
// the player's first game has been played, {"firstGameSeconds": s}, so that its advert-free
// start survives restarts and is not granted again by one.
class PlayerFile {
public:
    explicit PlayerFile(std::filesystem::path path);

    // No file: 0 (a first game not begun). A damaged one: moved aside with one log line, and 0.
    double LoadFirstGameSeconds() const;
    bool Save(double firstGameSeconds) const;

    const std::filesystem::path& Path() const { return file.Path(); }

private:
    SdkJsonFile file;
};

}  // namespace scoop
