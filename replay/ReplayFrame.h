#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Input.h"
#include "sdk/ConsentChoices.h"
#include "sdk/SdkHost.h"

namespace scoop {

class ByteReader;
class ByteWriter;

// One of the SDK's screens closing, with what the player did there.
struct SdkClose {
    enum class Phase : uint8_t {
        BeforeTick,  // the platform's input (a tap on the close button)
        InTick,      // inside the SDK's tick (a timer ran out)
        AfterTick,   // later in the frame (a host that closes inside a show call)
    };
    SdkScreen screen = SdkScreen::Interstitial;
    Phase phase = Phase::BeforeTick;
    bool watchedToEnd = false;  // a rewarded video
    ConsentChoices chosen;      // the settings screen

    friend bool operator==(const SdkClose&, const SdkClose&) = default;
};

// Everything the game took in during one frame of the loop, in the order the loop hands it
// over: going to the background, the screen size, the frame's time, the SDK's screens that
// closed, and the pointer events and keys of the game's step (if it stepped). Ends with the
// digest of the state the frame left (StateDigest).
struct ReplayFrame {
    std::optional<bool> background;  // true: went to the background (the save is synced); false: back
    std::optional<std::pair<int, int>> screen;
    std::optional<ScreenInsets> insets;  // the screen's covered edges, when they changed
    float frameTime = 1.0f / 60.0f;
    std::vector<SdkClose> closes;
    bool stepped = false;
    std::vector<PointerInput> pointers;
    // The keys as the step saw them (Input::Bits), when they were not the last step's held
    // keys alone.
    std::optional<uint32_t> keys;
    uint32_t digest = 0;
};

// The frames' encoding (docs/replay-format.md). The frame time is written only when it changes,
// so `lastFrameTime` carries it from frame to frame (1/60 s before the first).
class FrameCodec {
public:
    FrameCodec() = delete;

    static constexpr float kFirstFrameTime = 1.0f / 60.0f;
    static constexpr size_t kMaxPointers = 256;
    static constexpr size_t kMaxCloses = 8;

    static void Write(ByteWriter& out, const ReplayFrame& frame, float& lastFrameTime);
    // False for anything the writer cannot have written; `frame` is then unspecified.
    static bool Read(ByteReader& in, ReplayFrame& frame, float& lastFrameTime);
};

}  // namespace scoop
