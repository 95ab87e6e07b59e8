#pragma once

#include <functional>
#include <utility>

namespace scoop {

// The platform's way of handing the player the recording of the game so far: the browser saves
// it as a file, a recording desktop game writes its file now. The app installs the handler,
// which runs after the frame that asked (the recording then ends on a whole frame); without
// one a request does nothing.
class ReplayExport {
public:
    using Handler = std::function<void()>;
    static void SetHandler(Handler h) { handler = std::move(h); }
    static void Request() { requested = static_cast<bool>(handler); }
    // Called by the app's loop between frames.
    static void RunRequested() {
        if (!requested) return;
        requested = false;
        if (handler) handler();
    }

private:
    static inline Handler handler;
    static inline bool requested = false;
};

}  // namespace scoop
