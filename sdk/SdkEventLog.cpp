#include "sdk/SdkEventLog.h"

#include <cstring>

#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/FileSystem.h"

namespace scoop {

SdkEventLog::SdkEventLog(std::filesystem::path filePath, std::uintmax_t max)
    : path(std::move(filePath)), maxBytes(max) {}

std::filesystem::path SdkEventLog::RotatedPath() const {
    std::filesystem::path rotated = path;
    rotated += ".1";
    return rotated;
}

void SdkEventLog::Append(std::string_view line) {
    // One write of the whole line, so that a line is either there or not at all in the
    // usual case; a reader still skips a torn last line.
    std::string text(line);
    text += '\n';
    FileSystem& files = FileSystem::Current();
    const std::int64_t size = files.SizeOf(path);
    if (size > 0 && static_cast<std::uintmax_t>(size) + text.size() > maxBytes) {
        // The older half goes; a failed rename only means the file grows a little past the bound.
        files.Rename(path, RotatedPath());
    }
    // Something other than a file at the path (a pipe would block the game) is left alone.
    const FileSystem::WriteResult written = files.Append(path, text.data(), text.size());
    if (!written.Ok() && !failureReported) {
        failureReported = true;
        Debug::Log("SDK: cannot write events to " + path.string() +
                   (written.failed == FileSystem::WriteResult::Step::Create && !written.why.empty()
                        ? " (" + written.why + ")"
                        : std::string()));
    }
}

}  // namespace scoop
