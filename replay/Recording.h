#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
        std::string saveFaults;  // SCOOP_SAVE_FAULTS as it was set, empty for none
    };
    struct File {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    struct Ending {
        std::string summary;                       // RunTally::Summary, as JSON text
        std::optional<std::vector<uint8_t>> save;  // the save file; none when there was none
    };

    Header header;
    std::vector<File> files;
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
