/*
 * Reads and replaces one small file through the current FileSystem and reports trouble through a
 * reason string or the log. Callers read first, judge the content themselves, and call SetAside if
 * it is unusable. Write goes through a temporary sibling, so the real path changes only at the
 * final rename.
 */
#include "sdk/SdkJsonFile.h"

#include <cstring>

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/FileSystem.h"

namespace scoop {
namespace {

// Far more than the SDK's records need; anything larger is not ours.
constexpr std::uintmax_t maxFileBytes = 64 * 1024;

}  // namespace

SdkJsonFile::SdkJsonFile(std::filesystem::path filePath, std::string name)
    : path(std::move(filePath)), what(std::move(name)) {}

std::filesystem::path SdkJsonFile::DamagedPath() const {
    std::filesystem::path aside = path;
    aside += ".damaged";
    return aside;
}

std::optional<std::string> SdkJsonFile::Read(std::string& why) const {
    std::string text;
    const RegularFile::Result read = FileSystem::Current().Read(path, text, maxFileBytes);
    if (read.status == RegularFile::Status::Missing) return std::nullopt;
    if (!read.Ok()) {
        why = RegularFile::Describe(path, read);
        // An empty string with a reason, unlike nullopt, tells the caller that something is there
        // but unusable.
        return std::string();
    }
    return text;
}

void SdkJsonFile::SetAside(const std::string& why, const std::string& instead) const {
    // The result is kept so that the log line can say which happened; if the move fails, the file
    // stays at its path and the next read meets it again.
    const int err = FileSystem::Current().Rename(path, DamagedPath());
    Debug::Log("SDK: " + what + " " + path.string() + " is damaged (" + why + "), using " + instead +
               (err != 0 ? " (could not move it aside: " + std::string(std::strerror(err)) + ")"
                         : "; kept as " + DamagedPath().string()));
}

bool SdkJsonFile::Write(const std::string& text) const {
    FileSystem& files = FileSystem::Current();
    // The suffix is added to the full name, so player.json becomes player.json.tmp in the same
    // folder.
    std::filesystem::path temp = path;
    temp += ".tmp";
    const std::string line = text + '\n';
    const FileSystem::WriteResult written = files.WriteFresh(temp, line.data(), line.size());
    if (!written.Ok()) {
        Debug::Log("SDK: cannot write " + what + " " + temp.string() +
                   (written.failed == FileSystem::WriteResult::Step::Create && !written.why.empty()
                        ? " (" + written.why + ")"
                        : std::string()));
        return false;
    }
    if (const int err = files.Rename(temp, path); err != 0) {
        Debug::Log("SDK: cannot replace " + what + " " + path.string() + ": " + std::strerror(err));
        files.Remove(temp);
        return false;
    }
    return true;
}

}  // namespace scoop
