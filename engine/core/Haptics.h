#pragma once

#include <cstdint>
#include <functional>

namespace scoop {

// The platform's own default-length vibration, which the engine asks the platform for
// (desktop: SDL rumble where a device has one, else nothing). The app installs the handler;
// tests install a counting one.
class Haptics {
public:
    using Handler = std::function<void()>;
    static void Vibrate();
    static void SetHandler(Handler handler);
    static int64_t RequestCount();

private:
    static inline Handler handler;
    static inline int64_t requests = 0;
};

}  // namespace scoop
