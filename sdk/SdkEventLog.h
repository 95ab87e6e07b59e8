#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace scoop {

// The SDK's analytics outbox: one JSON object per line, appended. Offline it is never sent;
// it is where a real SDK would queue its reports, and what tests and tools read. It is kept
// bounded: when a line would take the file past maxBytes, the file becomes "<name>.1" (replacing
// the one before) and a new file starts, so at most about twice maxBytes are kept, the newest.
class SdkEventLog {
public:
    static constexpr std::uintmax_t DefaultMaxBytes = 256 * 1024;

    explicit SdkEventLog(std::filesystem::path path, std::uintmax_t maxBytes = DefaultMaxBytes);

    // Appends line and a newline. Only the first failure is logged: events are not worth
    // a log line per level.
    void Append(std::string_view line);

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path RotatedPath() const;

private:
    std::filesystem::path path;
    std::uintmax_t maxBytes;
    bool failureReported = false;
};

}  // namespace scoop
