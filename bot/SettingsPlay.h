#pragma once

#include <cstdint>

namespace scoop {

class BotFinger;
class Scene;

// The bot's one look at the settings, as a curious player takes it: at its time it taps the
// gear, switches the sound and the vibration over, opens the SDK's privacy screen, waits for it
// to close, saves the replay and leaves with the panel's done button. The finger stays off the
// pad meanwhile.
class SettingsPlay {
public:
    // The visit is due from this frame of the bot's on; 0 plans none.
    void Plan(int64_t frame) { dueFrame = frame; }
    // This frame's part of the visit; true when it takes the frame.
    bool BeforeFrame(Scene& scene, BotFinger& finger, int64_t frame);
    bool Visited() const { return step == Step::Finished && dueFrame > 0; }

private:
    enum class Step { Waiting, Opening, Sound, Haptics, Privacy, PrivacyUp, Replay, Done, Finished };

    int64_t dueFrame = 0;
    Step step = Step::Waiting;
    int64_t nextFrame = 0;
    int tries = 0;
};

}  // namespace scoop
