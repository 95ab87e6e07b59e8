#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "replay/ByteIo.h"
#include "replay/Recording.h"
#include "replay/ReplayFrame.h"
#include "replay/ReplaySdkHost.h"
#include "replay/RunTally.h"
#include "replay/StateDigest.h"

namespace scoop {

class Engine;
class SdkHost;

// Plays a recording back into the real game: the same start, then frame by frame the recorded
// input at the recorded moments, checking the state digest after each; at the end the summary
// and the save file are compared with the recorded ones.
//
// Order of calls: Check; Prepare (the data folder is set and empty, nothing of the game has
// run); MakeSdkHost for the SDK the game uses; Attach once the engine exists, before its first
// scene; PlayFrame until it returns false; Conclude while the engine is still there; Result.
class Replayer {
public:
    explicit Replayer(Recording recording);

    // A recording this build cannot play exactly (other content): false with a plain message.
    bool Check(const std::filesystem::path& contentDir, std::string& error) const;
    // The recorded files into the data folder, the save faults, the seed, the screen, the title
    // screen: false with a reason.
    bool Prepare(std::string& error);
    std::unique_ptr<SdkHost> MakeSdkHost();
    void Attach(Engine& engine);

    // Plays the next frame; false once the recording is played out or the game went another
    // way. The frame time it stepped by, when it stepped, in `stepped`.
    bool PlayFrame(std::optional<float>& stepped);
    // Stops at this frame count (a shorter look, a screenshot); the end is then not compared.
    void StopAfter(int64_t frames) { stopAfter = frames; }
    // Played out, stopped where asked, or gone another way: nothing more will play.
    bool Done() const {
        return differentAt || played >= recording.frameCount || (stopAfter >= 0 && played >= stopAfter);
    }

    struct Verdict {
        bool same = false;
        // The first frame where the state differed (from 0), when one did.
        std::optional<int64_t> firstDifferentFrame;
        std::string what;     // the difference in words
        std::string summary;  // the replay's, as JSON text
    };
    // Ends the replay and compares its end with the recording's; once, later calls keep it.
    void Conclude();
    const Verdict& Result() const { return verdict; }
    bool Concluded() const { return concluded; }

    const Recording& GetRecording() const { return recording; }
    // The screen the game was played on: its first frame's, else the one it started with.
    std::pair<int, int> PlayedScreen() const;
    int64_t FramesPlayed() const { return played; }

private:
    Recording recording;
    std::shared_ptr<ReplaySdkHost::Screens> screens;
    Engine* engine = nullptr;
    RunTally tally;
    StateDigest digest;
    ByteReader reader{nullptr, 0};
    float lastFrameTime = FrameCodec::kFirstFrameTime;  // or the cut recording's
    ReplayFrame frame;
    double clock = 0.0;
    uint32_t heldKeys = 0;                   // at the last step
    std::pair<int, int> screen{1080, 1920};  // as the recording has it now
    ScreenInsets insets;
    int64_t played = 0;
    int64_t stopAfter = -1;
    std::optional<int64_t> differentAt;
    std::string difference;
    bool concluded = false;
    bool rebased = false;  // a recording cut from a longer game: counts set as its scene woke
    bool opened = false;   // and its opening checked
    Verdict verdict;
};

}  // namespace scoop
