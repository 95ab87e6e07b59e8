#pragma once

#include <filesystem>
#include <string_view>

namespace scoop {

// The SDK's analytics outbox: one JSON object per line, appended. Offline it is never sent;
// it is where a real SDK would queue its reports, and what tests and tools read.
class SdkEventLog {
public:
    explicit SdkEventLog(std::filesystem::path path);

    // Appends line and a newline. Only the first failure is logged: events are not worth
    // a log line per level.
    void Append(std::string_view line);

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
    bool failureReported = false;
};

}  // namespace scoop
