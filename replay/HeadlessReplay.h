#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace scoop {

class Replayer;

// A replay without window or audio device, as fast as the machine goes: the same set-up as
// the headless game (the offline SDK, here with the recording's screens, the silent audio
// backend, a stand-in vibrator), the recorded first scene, then every recorded frame.
class HeadlessReplay {
public:
    HeadlessReplay() = delete;

    // False with a reason when the game cannot start; the verdict is the replayer's.
    // `beforeFrame` is called with each frame's number before it plays (tests change the game there).
    static bool Run(Replayer& replayer, const std::filesystem::path& contentDir, std::string& error,
                    const std::function<void(int64_t frame)>& beforeFrame = {});
};

}  // namespace scoop
