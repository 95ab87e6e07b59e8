#include "replay/Recorder.h"

#include <cstdio>
#include <deque>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Paths.h"
#include "engine/scene/Scene.h"
#include "replay/BuildInfo.h"
#include "replay/ByteIo.h"
#include "replay/ContentHash.h"
#include "replay/DataFolder.h"
#include "replay/RecordingSdkHost.h"
#include "replay/ResumePoint.h"
#include "replay/RunTally.h"
#include "replay/StateDigest.h"
#include "state/SaveSystem.h"

namespace scoop {

// The frame being taken in and the ones before it, encoded. Shared with the SDK host's wrapper,
// which may outlive the recorder.
class Recorder::Frames : public RecordingSdkHost::Listener {
public:
    void SdkTicked() override {
        if (!engine) return;
        if (ticked) Close();
        ticked = true;
        const std::pair<int, int> size(Screen::width, Screen::height);
        if (size != screen) {
            current.screen = size;
            screen = size;
        }
        if (!(Screen::safeInsets == insets)) {
            current.insets = Screen::safeInsets;
            insets = Screen::safeInsets;
        }
    }
    void SdkClosed(const SdkClose& close) override {
        if (!engine) return;
        SdkClose c = close;
        if (c.phase == SdkClose::Phase::BeforeTick && ticked) c.phase = SdkClose::Phase::AfterTick;
        current.closes.push_back(c);
    }
    void Stepped(const std::vector<PointerInput>& pointers) {
        if (!engine) return;
        if (current.stepped && !warned) {
            // Every loop ticks the SDK once a frame; a second step in a frame would be lost.
            Debug::Log(
                "Recording: a frame stepped twice without the SDK's tick between; the replay will differ");
            warned = true;
        }
        current.stepped = true;
        current.pointers.insert(current.pointers.end(), pointers.begin(), pointers.end());
        // Keys only when they are more than the keys held at the last step.
        const uint32_t keys = Input::Bits();
        if (keys != heldKeys) current.keys = keys;
        heldKeys = keys & ((1u << static_cast<int>(Key::Count)) - 1);
        tally.Stepped(current.frameTime);
    }
    void NextFrame() {
        if (engine && ticked) Close();
    }
    void Close() {
        current.digest = digest.Of(*engine);
        ByteWriter w(encoded);
        FrameCodec::Write(w, current, lastFrameTime);
        ++count;
        if (opening) {
            // The scene that woke in this frame is where a recording may start from now on.
            opening->resume.openDigest = current.digest;
            opening->resume.lastFrameTime = lastFrameTime;
            opening->offset = encoded.size();
            opening->frame = count;
            opening->loopSecondsAt = loopSeconds;
            later.push_back(std::move(*opening));
            opening.reset();
        }
        current = ReplayFrame{};
        current.frameTime = nextFrameTime;
        ticked = false;
        if (keepSeconds > 0.0) DropOld();
    }
    // A start point of the recording: taken between two scenes when the game is quiet there.
    void SceneActivating(const Scene& next) {
        // Only within a frame: the first scene opens before any, where the recording starts anyway.
        if (!engine || !ticked) return;
        Checkpoint c;
        std::string why;
        if (!ResumePoint::Take(next, saveFaults, c.resume, c.files, why)) return;
        c.resume.sdkClock = loopSeconds;
        const RunTally::Counts t = tally.GetCounts();
        c.resume.steps = t.frames;
        c.resume.simulatedSeconds = t.simulatedSeconds;
        c.resume.levelsPlayed = t.levelsPlayed;
        c.resume.savesWritten = t.savesWritten;
        const StateDigest::Counts d = digest.Since();
        c.resume.routines = d.routines;
        opening = std::move(c);
    }
    // Keeps the last keepSeconds of play: starts from the latest start point that far back.
    void DropOld() {
        while (!later.empty() && later.front().loopSecondsAt <= loopSeconds - keepSeconds) {
            base = std::move(later.front());
            later.pop_front();
            const size_t cut = base->offset;
            const int64_t frameCut = base->frame;
            encoded.erase(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(cut));
            count -= frameCut;
            for (Checkpoint& c : later) {
                c.offset -= cut;
                c.frame -= frameCut;
            }
            base->offset = 0;
            base->frame = 0;
        }
    }
    // Closes a copy of the current frame into a copy of the list.
    void CopyTo(Recording& rec) const {
        if (base) {
            rec.resume = base->resume;
            rec.files = base->files;
            rec.header.level.reset();
            rec.header.startScreen = false;
            rec.header.screenWidth = base->resume.screenWidth;
            rec.header.screenHeight = base->resume.screenHeight;
            rec.header.insets = base->resume.insets;
        }
        rec.frames = encoded;
        rec.frameCount = count;
        if (engine && ticked) {
            ReplayFrame last = current;
            last.digest = digest.Of(*engine);
            float time = lastFrameTime;
            ByteWriter w(rec.frames);
            FrameCodec::Write(w, last, time);
            ++rec.frameCount;
        }
    }

    Engine* engine = nullptr;  // between Attach and End
    RunTally tally;
    StateDigest digest;
    std::vector<uint8_t> encoded;
    int64_t count = 0;
    ReplayFrame current;
    float lastFrameTime = FrameCodec::kFirstFrameTime;
    float nextFrameTime = FrameCodec::kFirstFrameTime;
    std::pair<int, int> screen{0, 0};
    ScreenInsets insets;
    bool ticked = false;
    bool warned = false;
    uint32_t heldKeys = 0;
    Recording start;  // header and files

    struct Checkpoint {
        Recording::Resume resume;
        std::vector<Recording::File> files;
        size_t offset = 0;  // where its first frame begins in `encoded`
        int64_t frame = 0;  // that frame's number
        double loopSecondsAt = 0.0;
    };
    double keepSeconds = 0.0;  // 0: everything
    bool saveFaults = false;
    double loopSeconds = 0.0;        // every frame's time, as the replay's SDK clock adds them
    std::optional<Checkpoint> base;  // where the kept frames start; none: at the game's start
    std::deque<Checkpoint> later;
    std::optional<Checkpoint> opening;  // taken in this frame, placed when it closes
};

Recorder::Recorder(Options o) : options(std::move(o)), frames(std::make_shared<Frames>()) {}

Recorder::~Recorder() {
    End();
}

bool Recorder::Begin(std::string& error) {
    Recording::Header& h = frames->start.header;
    h.build = BuildInfo::Version();
    if (options.contentHash) {
        h.contentHash = *options.contentHash;
    } else if (!options.hashContentLate && !ContentHash::Of(options.contentDir, h.contentHash, error)) {
        return false;
    }
    h.seed = options.seed;
    h.level = options.level;
    h.startScreen = options.startScreen;
    h.sdkClockAfterFrame = options.windowed;
    h.screenWidth = Screen::width;
    h.screenHeight = Screen::height;
    h.saveFaults = options.saveFaults;
    frames->screen = {Screen::width, Screen::height};
    h.insets = Screen::safeInsets;
    frames->insets = Screen::safeInsets;
    return DataFolder::Snapshot(Paths::PersistentDataPath(), frames->start.files, error);
}

std::unique_ptr<SdkHost> Recorder::WrapSdkHost(std::unique_ptr<SdkHost> inner) {
    return std::make_unique<RecordingSdkHost>(std::move(inner), frames);
}

void Recorder::Attach(Engine& engine) {
    frames->engine = &engine;
    frames->digest.Begin();
    frames->tally.Begin(engine);
    engine.onStepInput = [f = frames.get()](const std::vector<PointerInput>& pointers) {
        f->Stepped(pointers);
    };
    frames->keepSeconds = options.keepSeconds;
    frames->saveFaults = !options.saveFaults.empty();
    if (options.keepSeconds > 0.0)
        engine.onSceneActivating = [f = frames.get()](Scene& s) { f->SceneActivating(s); };
}

void Recorder::FrameStart(float frameTime) {
    frames->NextFrame();
    frames->loopSeconds += frameTime;
    if (!options.file.empty() && frames->engine && frames->count - writtenAt >= kFramesBetweenWrites) {
        // Between two frames, so the file ends on a whole one.
        writtenAt = frames->count;
        std::string error;
        if (!ReplayFile::Save(options.file, Snapshot(), error))
            std::fprintf(stderr, "scoop: --record: %s\n", error.c_str());
    }
    frames->current.frameTime = frameTime;
    frames->nextFrameTime = frameTime;
}

void Recorder::Background(bool entering) {
    frames->NextFrame();
    frames->current.background = entering;
}

Recording Recorder::Snapshot() const {
    if (options.hashContentLate && !contentHashed && !options.contentHash) {
        std::string error;
        contentHashed = ContentHash::Of(options.contentDir, frames->start.header.contentHash, error);
    }
    Recording rec = frames->start;
    frames->CopyTo(rec);
    Recording::Ending end;
    end.summary = frames->tally.Summary().dump();
    end.save = DataFolder::Read(SaveSystem::GetPath());
    rec.ending = std::move(end);
    return rec;
}

bool Recorder::WriteNow(std::string& error) {
    return ReplayFile::Save(options.file, Snapshot(), error);
}

bool Recorder::Finish(std::string& error) {
    const Recording rec = Snapshot();
    End();
    return ReplayFile::Save(options.file, rec, error);
}

void Recorder::End() {
    if (!frames->engine) return;
    frames->engine->onStepInput = nullptr;
    if (options.keepSeconds > 0.0) frames->engine->onSceneActivating = nullptr;
    frames->tally.End();
    frames->engine = nullptr;
}

int64_t Recorder::FrameCount() const {
    return frames->count + (frames->ticked ? 1 : 0);
}

}  // namespace scoop
