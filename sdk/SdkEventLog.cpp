#include "sdk/SdkEventLog.h"

#include <fstream>
#include <string>
#include <utility>

#include "engine/core/Debug.h"

namespace scoop {

SdkEventLog::SdkEventLog(std::filesystem::path filePath) : path(std::move(filePath)) {}

void SdkEventLog::Append(std::string_view line) {
    // One write of the whole line, so that a line is either there or not at all in the
    // usual case; a reader still skips a torn last line.
    std::string text(line);
    text += '\n';
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out && !failureReported) {
        failureReported = true;
        Debug::Log("SDK: cannot write events to " + path.string());
    }
}

}  // namespace scoop
