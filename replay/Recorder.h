#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "replay/Recording.h"

namespace scoop {

class Engine;
class SdkHost;

// Records a game as it is played, headless or in the window, for `scoop --replay`: the start
// (seed, scene, the data folder's files, the save faults, the content's hash), then each frame
// of the loop as ReplayFrame describes it, with the digest of the state it left, and at the
// end the summary and the save file. The loop tells it where each frame starts and when the
// app goes to the background; the engine and the SDK's host (wrapped) tell it the rest.
//
// Order of calls: Begin, before anything of the game has run; WrapSdkHost for the SDK the game
// uses; Attach once the engine exists, before its first scene; then FrameStart at the start
// of every frame; Finish (or End) while the engine is still there.
class Recorder {
public:
    struct Options {
        // Where Finish writes the recording; it is also written there every minute of play
        // meanwhile, so a run that dies leaves the recording up to its last minute. Empty: kept
        // in memory only (Snapshot).
        std::filesystem::path file;
        std::filesystem::path contentDir;
        uint64_t seed = 1;
        std::optional<int> level;
        bool startScreen = false;
        // The window's loop: measured frame times, the SDK's clock including the frame.
        bool windowed = false;
        std::string saveFaults;
        // Keeps only the last this many seconds of play (the browser's recording), starting
        // from the latest level start that far back that was quiet (ResumePoint); 0 keeps all.
        double keepSeconds = 0.0;
        // The content's hash taken when the recording is first handed out, not at Begin: the
        // browser's content never changes under it, and its start stays quick.
        bool hashContentLate = false;
        // The content's hash as given instead of taken from contentDir: the browser's content
        // folder holds only the packs that have arrived, and its build knows the whole one's.
        std::optional<uint64_t> contentHash = std::nullopt;
    };

    explicit Recorder(Options options);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // False with a reason when the data folder or the content cannot be read.
    bool Begin(std::string& error);
    std::unique_ptr<SdkHost> WrapSdkHost(std::unique_ptr<SdkHost> inner);
    void Attach(Engine& engine);

    // The loop's own calls.
    void FrameStart(float frameTime);
    void Background(bool entering);

    // The recording as it stands, ended after the last frame that ran (with the summary and
    // the save file of now): what the browser hands out as a file while play goes on.
    Recording Snapshot() const;
    // Writes Snapshot() to the file and goes on recording (the settings' "SAVE REPLAY").
    bool WriteNow(std::string& error);
    // Stops recording and writes Snapshot() to the file.
    bool Finish(std::string& error);
    // Stops recording: nothing more is taken in. Before the engine goes.
    void End();

    int64_t FrameCount() const;
    const std::filesystem::path& File() const { return options.file; }

private:
    static constexpr int64_t kFramesBetweenWrites = 3600;

    class Frames;
    Options options;
    int64_t writtenAt = 0;  // frames in the file so far
    mutable bool contentHashed = false;
    std::shared_ptr<Frames> frames;
};

}  // namespace scoop
