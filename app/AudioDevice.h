#pragma once

namespace scoop {

// The sound card: OpenAL when a device opens, else the silent backend stays (one log line).
class AudioDevice {
public:
    static bool Open();
};

}  // namespace scoop
