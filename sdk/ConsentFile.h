#pragma once

#include <filesystem>

#include "sdk/ConsentChoices.h"
#include "sdk/SdkJsonFile.h"

namespace scoop {

// The SDK's own record of the player's consent choices: a small JSON object
// {"personalisedAds": bool, "analytics": bool}. A missing key takes its default.
class ConsentFile {
public:
    explicit ConsentFile(std::filesystem::path path);

    // No file: the defaults. A damaged or unreadable file: the defaults, one log line, and the
    // file moved aside to DamagedPath() so that the next start does not trip over it again.
    ConsentChoices Load() const;
    // Replaces the file whole (temporary file, then rename), so a crash keeps the old choices.
    // A failure is logged and the choices stay in memory only.
    bool Save(const ConsentChoices& choices) const;

    const std::filesystem::path& Path() const { return file.Path(); }
    std::filesystem::path DamagedPath() const { return file.DamagedPath(); }

private:
    SdkJsonFile file;
};

}  // namespace scoop
