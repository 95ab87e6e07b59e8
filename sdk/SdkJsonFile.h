#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace scoop {

// A small file of the SDK's own in the data folder (the consent choices, the player's record),
// read whole and replaced whole. Only a regular file is opened, and opening never waits.
class SdkJsonFile {
public:
    SdkJsonFile(std::filesystem::path path, std::string what);

    // The file's text; none when there is no file. A file that cannot be read as the SDK's (too
    // large, not a file, refused by the system) comes back empty, with the reason in `why`.
    std::optional<std::string> Read(std::string& why) const;
    // Moves a damaged file aside to DamagedPath() so the next start does not trip over it
    // again, with one log line naming what is wrong and what is used instead.
    void SetAside(const std::string& why, const std::string& instead) const;
    // Writes a temporary file, then renames it over the old one, so a crash keeps the old
    // file. A failure is logged and the caller keeps its values in memory only.
    bool Write(const std::string& text) const;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path DamagedPath() const;

private:
    std::filesystem::path path;
    std::string what;  // "consent file": how log lines name it
};

}  // namespace scoop
