/*
 * Copies the files of one flat folder into memory and writes such a copy back to disk. Snapshot
 * and Restore share the list of Recording::File entries, each a bare name with its bytes, which is
 * joined to whatever folder is given. Both stop at the first failure with a reason, so a false
 * result can leave part of the work done.
 */
#include "replay/DataFolder.h"

#include <algorithm>

#include "engine/core/FileSystem.h"

namespace scoop {

bool DataFolder::Snapshot(const std::filesystem::path& dir, std::vector<Recording::File>& files,
                          std::string& error) {
    FileSystem& fs = FileSystem::Current();
    // Old entries go first; after a failure the list may hold the files read so far, still
    // unsorted.
    files.clear();
    std::vector<std::string> names;
    std::string why;
    if (!fs.List(dir, false, names, why)) {
        error = "cannot read the data folder " + dir.string() + ": " + why;
        return false;
    }
    for (const std::string& name : names) {
        const std::filesystem::path file = dir / name;
        Recording::File f;
        f.name = name;
        const RegularFile::Result read = fs.Read(file, f.bytes, kMaxFileBytes);
        // Tested before the general failure so that an oversized file gets its own reason.
        if (read.status == RegularFile::Status::TooLarge) {
            error = file.string() + " is too large to record (over 16 MB)";
            return false;
        }
        if (!read.Ok()) {
            error = "cannot read " + file.string();
            return false;
        }
        files.push_back(std::move(f));
    }
    // Directory order is the file system's; the recording keeps one of its own.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return true;
}

std::optional<std::vector<uint8_t>> DataFolder::Read(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes;
    // A file over kMaxFileBytes also gives none.
    if (!FileSystem::Current().Read(file, bytes, kMaxFileBytes).Ok()) return std::nullopt;
    return bytes;
}

bool DataFolder::Restore(const std::filesystem::path& dir, const std::vector<Recording::File>& files,
                         std::string& error) {
    FileSystem& fs = FileSystem::Current();
    if (!fs.MakeFolder(dir)) {
        error = "cannot make the data folder " + dir.string();
        return false;
    }
    std::error_code ec;
    // The check returns false on an error too, so a folder that cannot be examined is refused.
    if (!std::filesystem::is_empty(dir, ec)) {
        error = "the data folder " + dir.string() + " is not empty; a replay starts in a fresh one";
        return false;
    }
    for (const Recording::File& f : files) {
        // Files written before a failure stay, so another Restore into the same folder is refused
        // as not empty.
        if (!fs.WriteFresh(dir / f.name, f.bytes.data(), f.bytes.size()).Ok()) {
            error = "cannot write " + (dir / f.name).string();
            return false;
        }
    }
    return true;
}

}  // namespace scoop
