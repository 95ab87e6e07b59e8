/*
 * Plays a replay file back and turns the outcome into an exit code: 2 when the recording is
 * refused before it plays, 1 when the run fails or its verdict differs, 0 when it matches or the
 * window was closed early. The steps depend on each other: load, check against the content, settle
 * the data folder, prepare, play, then judge.
 */
#include "replay/ReplayCommand.h"

#include <stdlib.h>

#include <cstdio>

#include "engine/core/Paths.h"
#include "replay/BuildInfo.h"
#include "replay/HeadlessReplay.h"
#include "replay/Replayer.h"

namespace scoop {
namespace {

int Refuse(const std::string& message) {
    std::fprintf(stderr, "scoop: --replay: %s\n", message.c_str());
    return 2;
}

}  // namespace

int ReplayCommand::Run(const Options& o) {
    namespace fs = std::filesystem;
    Recording recording;
    std::string error;
    if (ReplayFile::Load(o.file, recording, error) != ReplayFile::Refusal::None) return Refuse(error);
    Replayer replayer(std::move(recording));
    if (!replayer.Check(o.contentDir, error)) return Refuse(error);
    if (o.frames > 0) replayer.StopAfter(o.frames);

    fs::path dataDir = o.dataDir;
    const bool temporary = dataDir.empty();
    if (temporary) {
        std::string pattern = (fs::temp_directory_path() / "scoop-replay-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in pattern, so pattern is the path to
        // use afterwards.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "scoop: --replay: cannot make a data folder in %s\n",
                         fs::temp_directory_path().string().c_str());
            return 1;
        }
        dataDir = pattern;
    }
    Paths::SetPersistentDataPath(dataDir);
    if (!replayer.Prepare(error)) return Refuse(error);
    // The recording was moved into the replayer, so it is read back from there. A different build
    // is only reported; the replay goes on.
    if (replayer.GetRecording().header.build != BuildInfo::Version()) {
        std::fprintf(stderr, "scoop: replay: recorded by %s, played by %s\n",
                     replayer.GetRecording().header.build.c_str(), BuildInfo::Version());
    }

    int code = 0;
    if (o.runWindowed) {
        code = o.runWindowed(replayer);
    } else if (!HeadlessReplay::Run(replayer, o.contentDir, error)) {
        std::fprintf(stderr, "scoop: --replay: %s\n", error.c_str());
        code = 1;
    }
    if (code == 0 && !replayer.Concluded()) {
        std::fprintf(stderr, "scoop: replay: the window closed at frame %lld; the rest was not played\n",
                     static_cast<long long>(replayer.FramesPlayed()));
    } else if (code == 0) {
        const Replayer::Verdict& v = replayer.Result();
        std::printf("%s\n", v.summary.c_str());
        std::fprintf(stderr, "scoop: replay: %s\n", v.what.c_str());
        code = v.same ? 0 : 1;
    }
    std::error_code ec;
    // Only a folder made here is removed, and only on code 0; after a failure it stays for a look
    // at its files.
    if (temporary && code == 0) {
        fs::remove_all(dataDir, ec);
    } else if (temporary) {
        std::fprintf(stderr, "scoop: replay: its data folder is kept in %s\n", dataDir.string().c_str());
    }
    return code;
}

}  // namespace scoop
