#include "sdk/SdkEventLog.h"

#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"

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
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out && !failureReported) {
        failureReported = true;
        Debug::Log("SDK: cannot write events to " + path.string());
    }
}

}  // namespace scoop
