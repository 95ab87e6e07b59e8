#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace scoop {

// A recorded game as the replay file holds it (docs/replay-format.md): what it was recorded
// with, the data folder's files at its start, its frames (encoded, see FrameCodec) and, once it
// ended, its summary and save file.
struct Recording {
    struct Header {
        std::string build;         // the recording build's version (BuildInfo)
        uint64_t contentHash = 0;  // ContentHash of the content it was played with
        uint64_t seed = 1;
        std::optional<int> level;  // the scene opened as the world map would; none: the saved one
        bool startScreen = false;  // the title screen came first
        // Frame times were measured and the SDK's clock includes the frame's own time (the
        // window); otherwise the SDK's clock stops short of it (the headless runner).
        bool sdkClockAfterFrame = false;
        int screenWidth = 1080;
        int screenHeight = 1920;
        ScreenInsets insets;     // the screen's covered edges
        std::string saveFaults;  // SCOOP_SAVE_FAULTS as it was set, empty for none
    };
    struct File {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    // A recording cut from a longer game starts between two of its levels, from the state the
    // game had there besides its files and the scene (what Recorder keeps at a level's start).
    struct Resume {
        int scene = 0;  // the scene that opens (the one the save names)
        uint32_t random[4] = {0, 0, 0, 0};
        double sinceStart = 0.0;  // the engine's clock and frame count
        int64_t frameCount = 0;
        float deltaTime = 0.0f;
        double sdkClock = 0.0;       // the loop's clock for the SDK's ticks
        float lastFrameTime = 0.0f;  // the frame time the first frame's is written against
        int screenWidth = 1080;
        int screenHeight = 1920;
        ScreenInsets insets;
        bool openingAnimation = false;  // the scene transition's flag, which outlives scenes
        // The SDK's pacing (OfflineSdk::Pacing).
        bool sdkStarted = false;
        double sdkSessionStart = 0.0;
        double sdkNow = 0.0;
        std::optional<double> sdkLastInterstitialAt;
        double sdkVideoReadyAt = 0.0;
        std::optional<int> sdkLevel;
        double sdkFirstGamePlayed = 0.0;
        std::optional<double> sdkLastPlaySeconds;
        bool sdkLevelEnded = false;
        // What the summary and the digest count from the game's start.
        int64_t steps = 0;
        double simulatedSeconds = 0.0;
        int levelsPlayed = 0;
        int64_t savesWritten = 0;
        int64_t routines = 0;
        uint32_t openDigest = 0;  // the digest once the scene has woken
    };
    struct Ending {
        std::string summary;                       // RunTally::Summary, as JSON text
        std::optional<std::vector<uint8_t>> save;  // the save file; none when there was none
    };

    Header header;
    std::vector<File> files;
    std::optional<Resume> resume;
    int64_t frameCount = 0;
    std::vector<uint8_t> frames;
    std::optional<Ending> ending;  // always there in a file
};

// Reads and writes replay files. Reading checks the whole file, every frame included, before
// it says yes: a damaged or cut file is refused with what is wrong, never half played.
class ReplayFile {
public:
    ReplayFile() = delete;

    static constexpr uint16_t kVersion = 1;
    // Far above any real recording (a file of the whole game is a few megabytes).
    static constexpr size_t kMaxFileBytes = size_t{256} << 20;

    enum class Refusal { None, Unreadable, NotAReplay, OtherVersion, Damaged };

    static std::vector<uint8_t> Encode(const Recording& recording);
    static Refusal Decode(const std::vector<uint8_t>& bytes, Recording& out, std::string& error);

    static Refusal Load(const std::filesystem::path& file, Recording& out, std::string& error);
    // Written beside and renamed over, so a cut write leaves no half file under the name.
    static bool Save(const std::filesystem::path& file, const Recording& recording, std::string& error);
};

}  // namespace scoop
