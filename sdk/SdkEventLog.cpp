#include "sdk/SdkEventLog.h"

#include <unistd.h>

#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/RegularFile.h"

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
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > 0 && size + text.size() > maxBytes) {
        // The older half goes; a failed rename only means the file grows a little past the bound.
        std::filesystem::rename(path, RotatedPath(), ec);
    }
    // Something other than a file at the path (a pipe would block the game) is left alone.
    RegularFile::Result opened;
    const int fd = RegularFile::OpenForAppending(path, opened);
    bool written = fd >= 0 && RegularFile::WriteAll(fd, text.data(), text.size());
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written && !failureReported) {
        failureReported = true;
        Debug::Log("SDK: cannot write events to " + path.string() +
                   (opened.why.empty() ? std::string() : " (" + opened.why + ")"));
    }
}

}  // namespace scoop
